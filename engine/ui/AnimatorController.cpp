/*
 * Searches the parameter list by name from the front, so of two parameters with the same name the
 * first one's default counts.
 */
#include "engine/ui/AnimatorController.h"

#include <algorithm>

namespace engine {

bool AnimatorController::HasParameter(std::string_view parameter) const {
    return std::any_of(parameters.begin(), parameters.end(),
                       [parameter](const AnimatorParameter& p) { return p.name == parameter; });
}

bool AnimatorController::DefaultOf(std::string_view parameter) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameter) return p.defaultValue;
    return false;
}

}  // namespace engine
