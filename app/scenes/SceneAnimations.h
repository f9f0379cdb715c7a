#pragma once

#include "engine/ui/AnimationClip.h"
#include "engine/ui/AnimatorController.h"

namespace squish {

// The scene's animation assets: how popups appear and leave, how a switch shows on and off, how the level
// label pops on a new level.
struct SceneAnimations {
    // "IsHidden" false: grow in; true: shrink away, then the "Hidden" event switches the panel off.
    engine::AnimatorControllerRef popup;
    // "isSoundEnabled" moves the switch's knob (child "Knob") right and tints the track (the animated object).
    engine::AnimatorControllerRef settingSwitch;
    // The layout elements that the flow switches once at start: a gentle idle bob when on, still when off.
    engine::AnimatorControllerRef bobbing;
    engine::AnimatorControllerRef still;
    engine::AnimationClipRef levelPop;

    static SceneAnimations Create();
};

}  // namespace squish
