#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/AnimationClip.h"

namespace engine {

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

// A state shows its clip while all of its conditions hold.
struct AnimatorState {
    std::string name;
    AnimationClipRef clip;
    std::vector<AnimatorCondition> conditions;
};

// A designer asset mapping boolean parameters to what an element shows: the animator is in the first
// state, in list order, whose conditions all hold (a state without conditions is the fallback, so it goes
// last), and each time the state changes its clip plays from the start.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;

    bool HasParameter(std::string_view parameter) const;
    // The default of a parameter, false for one it does not have.
    bool DefaultOf(std::string_view parameter) const;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace engine
