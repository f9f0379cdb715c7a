#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/PopupPanel.h"
#include "app/scenes/SceneContext.h"
#include "app/scenes/ScreenFit.h"

namespace engine {
class Animator;
}

namespace squish {

// One on/off row of the settings popup. The button is named after `operation`; `onClick` runs that operation
// and `showWith` hands the switch's animator to the component that keeps it showing the setting.
struct SettingsSwitch {
    std::string operation;
    std::string captionKey;
    std::function<void()> onClick;
    std::function<void(engine::Animator&)> showWith;
};

// The settings popup: a row for each switch, top down in the order given, then the rate, policy and terms
// links and close. The card grows with the rows, so a new switch is one more entry in the list. A landscape
// window is short: there the links stand in a second column beside the switches, and the card is as tall as
// the longer column (ScreenFit moves them).
struct SettingsScreen {
    PopupPanel panel;
    engine::Vector2 landscapeSize;
    std::vector<ScreenFit::LandscapePart> landscapeParts;

    static SettingsScreen Build(SceneContext& scene, const std::vector<SettingsSwitch>& switches);
    // A labelled on/off switch as the rows have, for a card elsewhere that shows the same setting: the caption
    // placed by `label` in letters of `fontSize`, the track by `track`, which it returns.
    static engine::RectTransform& Switch(SceneContext& scene, engine::Transform& card, const SettingsSwitch& row,
                                         const Placement& label, const Placement& track, int fontSize);
};

}  // namespace squish
