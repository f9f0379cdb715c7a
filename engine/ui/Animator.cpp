/*
 * Picks a state from boolean parameters and hands its clip to a clip player. Setting a parameter,
 * swapping the controller and being enabled all end in one refresh, which does nothing while the
 * animator is inactive and otherwise starts a clip only when the matching state differs from the
 * current one. Late updates then advance the clip and request frames while it plays.
 */
#include "engine/ui/Animator.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

void Animator::SetController(AnimatorControllerRef newController) {
    if (newController == controller) return;
    controller = std::move(newController);
    // The state points into the old controller's list, so it must be cleared before Refresh
    // compares it with a state of the new one.
    state = nullptr;
    player.Stop();
    Refresh();
}

void Animator::SetBool(std::string_view name, bool value) {
    if (controller && !controller->HasParameter(name)) {
        Log::Warning("Animator on '" + GetGameObject().Name() + "' has no parameter '" + std::string(name) + "'.");
    }
    // A name the controller lacks is stored all the same, so it takes effect if a later controller
    // has it.
    const auto found = std::find_if(values.begin(), values.end(), [name](const auto& v) { return v.first == name; });
    if (found == values.end()) {
        values.emplace_back(std::string(name), value);
    } else {
        found->second = value;
    }
    Refresh();
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [parameter, value] : values)
        if (parameter == name) return value;
    return controller ? controller->DefaultOf(name) : false;
}

std::string_view Animator::CurrentState() const { return state ? std::string_view(state->name) : std::string_view{}; }

const AnimatorState* Animator::MatchingState() const {
    if (!controller) return nullptr;
    for (const AnimatorState& candidate : controller->states) {
        const bool holds = std::all_of(candidate.conditions.begin(), candidate.conditions.end(),
                                       [this](const AnimatorCondition& c) { return GetBool(c.parameter) == c.value; });
        if (holds) return &candidate;
    }
    return nullptr;
}

void Animator::OnEnable() { Refresh(); }

void Animator::Refresh() {
    if (!IsActiveAndEnabled()) return;
    const AnimatorState* next = MatchingState();
    // Staying in the same state must not restart its clip, for example when a parameter is set
    // again to the value it already has.
    if (next == state) return;
    state = next;
    if (state) {
        player.Start(state->clip);
        player.Pose(GetGameObject());
    } else {
        player.Stop();
    }
}

void Animator::LateUpdate() {
    player.Advance(GetGameObject(), GetTime().DeltaTime());
    if (player.IsPlaying()) GetWorld().RequestFrame();
}

}  // namespace engine
