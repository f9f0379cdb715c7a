#pragma once

#include "app/scenes/PopupPanel.h"
#include "app/scenes/SceneContext.h"

namespace engine {
class Animator;
}

namespace squish {

// The settings popup: sound and analytics switches, the policy and terms links, the rate link, close.
struct SettingsScreen {
    PopupPanel panel;
    engine::Animator* soundSwitch = nullptr;
    engine::Animator* analyticsSwitch = nullptr;

    // The switches call the sound manager's and the analytics controller's toggles through `onSound` and
    // `onAnalytics`, which the scene binds once those components exist.
    static SettingsScreen Build(SceneContext& scene, std::function<void()> onSound, std::function<void()> onAnalytics);
};

}  // namespace squish
