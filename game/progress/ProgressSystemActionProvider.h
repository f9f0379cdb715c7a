#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class MeshDeformerInput;
class ProgressSystem;

// Reports squishing to the progress system: at most one frame time per frame, in the first frame's report
// of a finger that moved far enough across the slime, however many fingers move.
class ProgressSystemActionProvider : public engine::Component {
public:
    MeshDeformerInput* InputComponent = nullptr;
    ::ProgressSystem* ProgressSystem = nullptr;
    // Compared with 100 times the movement's length in the screen plane; a tie counts.
    float recognizableInputMinThreshold = 0.2f;

protected:
    void Start() override;
    void Update() override;

private:
    void OnInput(engine::Vector3 input);

    bool didHandledTouchOnCurrentTick = false;
};
