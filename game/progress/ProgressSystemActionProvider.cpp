/*
 * Turns finger movement into elapsed time for the progress system, through a gate that Update
 * opens and the first accepted movement closes.
 */
#include "game/progress/ProgressSystemActionProvider.h"

#include "engine/math/Vector2.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "game/progress/ProgressSystem.h"
#include "game/slime/MeshDeformerInput.h"

void ProgressSystemActionProvider::Start() {
    if (!InputComponent || !ProgressSystem) {
        engine::Log::Error("ProgressSystemActionProvider needs its InputComponent and ProgressSystem.");
        return;
    }
    InputComponent->OnInput.Add<&ProgressSystemActionProvider::OnInput>(this);
}

void ProgressSystemActionProvider::Update() { didHandledTouchOnCurrentTick = false; }

void ProgressSystemActionProvider::OnInput(engine::Vector3 input) {
    if (didHandledTouchOnCurrentTick) return;
    // Depth is ignored: a push straight into the slime is no squishing.
    if (100.0f * engine::Vector2{input.x, input.y}.Magnitude() < recognizableInputMinThreshold) return;
    // The length only decides whether a movement counts: at a threshold of 0.2, 0.001 is ignored,
    // while 0.003 and 3 both add one frame time.
    ProgressSystem->OnAction(GetTime().DeltaTime());
    // Set only after acceptance, so a movement that is too short leaves the frame open to another
    // finger.
    didHandledTouchOnCurrentTick = true;
}
