#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class UserSlimeScreen;

// Keeps the slimes the user made and changed, with their looks, and the current pick, between launches, while
// the user has switched keeping on; off (the default) nothing is kept, as in a fresh install.
//
// Closing the editor on a slime while keeping is off says, once a run, that the slime lasts only until the toy
// closes, where the switch is at hand.
//
// The switch is on exactly while KeptUserSlimes is stored, so turning it off, which removes that key and
// LastSelectedItemId in one transaction, leaves the next launch as it was before keeping began. A stored set
// with faults is copied aside (UnreadableKeptUserSlimes) before the next save drops what couldn't be read; a set
// kept by a newer version is neither read nor written over.
class UserSlimeKeeper : public engine::Component {
public:
    static constexpr const char* notKeptKey = "UI_SlimeNotKept";

    // Makes the kept slimes again, held to its sliders' ranges.
    UserSlimeScreen* editor = nullptr;
    // The switches showing the setting: the settings card's and the editor's. May be empty.
    std::vector<engine::Animator*> toggleKeepSlimesAnimators;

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
    void SetAside(const std::string& stored);
    void OnSlimeSelected(const std::string& id);
    void OnChangedScreen(const std::string& screen);
    void ShowOnToggle();

    bool keeping = false;
    bool unsaved = false;
    bool changedThisFrame = false;
    std::string shownScreen;
    // Said once a run: a slime left behind the editor while keeping is off lasts until the toy closes.
    bool toldNotKept = false;
    bool storedSetIsNewer = false;
};
