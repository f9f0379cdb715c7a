#pragma once

#include <array>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/slime/MeshDeformer.h"
#include "game/slime/MeshDeformerInput.h"

// The squish in the hand, through the engine's haptics (which send nothing while the Vibration setting is
// off): a tick when a finger lands on the slime, a stronger pulse when a finger lets a deep dent snap back, and
// while fingers work the slime a rhythm whose rate follows their energy, as the grains' does.
class SquishHaptics : public engine::Component {
public:
    static constexpr int MaxFingers = 10;

    MeshDeformerInput* inputProvider = nullptr;
    MeshDeformer* meshDeformer = nullptr;
    // Pulse strengths 0..1 (of the setting's) and lengths in milliseconds.
    float landingStrength = 0.35f;
    int landingMilliseconds = 12;
    float snapBackStrength = 0.8f;
    int snapBackMilliseconds = 28;
    float rhythmStrength = 0.25f;
    int rhythmMilliseconds = 10;
    // A dent this deep (local units) under a lifting finger snaps back.
    float snapBackDent = 0.08f;
    // Dent times speed at which the rhythm runs at its full rate, pulses a second.
    float energyForFullRhythm = 0.3f;
    float rhythmPerSecondAtFullEnergy = 9.0f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Finger {
        int id = -1;  // -1: not touching
        bool pushedThisFrame = false;
        float dent = 0.0f;
        float energy = 0.0f;
    };

    void OnFingerPush(int finger, engine::Vector3 point, engine::Vector3 movement);
    void OnFingerEnd(int finger);
    Finger* Find(int finger);

    std::array<Finger, MaxFingers> fingers{};
    float rhythmPhase = 0.0f;
};
