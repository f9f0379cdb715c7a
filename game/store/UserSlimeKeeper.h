#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class UserSlimeScreen;

// Keeps the slimes the user made and changed, with their looks, and the current pick, between launches, while
// the user has switched keeping on; off (the default) nothing is kept, as in a fresh install.
//
// The switch is on exactly while KeptUserSlimes is stored, so turning it off, which removes that key and
// LastSelectedItemId in one transaction, leaves the next launch as it was before keeping began.
class UserSlimeKeeper : public engine::Component {
public:
    // Makes the kept slimes again, held to its sliders' ranges.
    UserSlimeScreen* editor = nullptr;
    // Shows the switch; may be empty.
    engine::Animator* toggleKeepSlimesAnimator = nullptr;

    bool IsKeeping() const { return keeping; }
    void OnKeepSlimesToggleClicked();
    // A kept slime changed, came or went. Saved once the changes pause for a frame, so a slider being dragged
    // is not written at every step.
    void SlimesChanged();
    // Writes the kept set now, when keeping is on.
    void Save();

protected:
    // Before the pickers start, so the kept slimes and the stored pick are there when they fill.
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Load();
    void OnSlimeSelected(const std::string& id);
    void ShowOnToggle();

    bool keeping = false;
    bool unsaved = false;
    bool changedThisFrame = false;
};
