#pragma once

// One finger touching the slime this frame, as the deformer feels it: what finger voices and haptics follow.
struct FingerContact {
    int Finger = 0;
    // How deep the finger's press has eased in, in the slime's local units.
    float PressDepth = 0.0f;
    // How far a pulling finger has stretched the slime, 0 to 1 of the slime's pull limit.
    float Stretch = 0.0f;
    // The finger's speed over the slime, in local units per second.
    float Speed = 0.0f;
    // The touch's pressure, 0 to 1; 0.5 where the device reports none.
    float Pressure = 0.0f;
    // True once the finger has grabbed the surface and pulls it.
    bool Pulling = false;
};
