#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/ClipPlayer.h"

namespace engine {

// Shows the state of its controller that its boolean parameters select, playing that state's clip on its
// object. A change of state shows its first pose at once (so a panel activated and told to show never
// flashes its old pose); the clip then moves on after each frame's updates. Values set on the animator stay
// with it when the controller is swapped or the object is deactivated; a parameter never set reads as the
// controller's default.
class Animator : public Component {
public:
    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& Controller() const { return controller; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // The name of the state being shown; empty before the first frame and when no state matches.
    std::string_view CurrentState() const;
    bool IsPlaying() const { return player.IsPlaying(); }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    const AnimatorState* MatchingState() const;
    // Enters the state the parameters select, if it is another one; inactive animators do so when enabled.
    void Refresh();

    AnimatorControllerRef controller;
    std::vector<std::pair<std::string, bool>> values;
    const AnimatorState* state = nullptr;
    ClipPlayer player;
};

}  // namespace engine
