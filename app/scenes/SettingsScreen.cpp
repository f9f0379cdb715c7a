#include "app/scenes/SettingsScreen.h"

#include "engine/ui/Animator.h"
#include "game/flow/FlowController.h"

namespace squish {
namespace {

// A labelled on/off switch: a button with a track and a knob whose animator shows the setting.
engine::Animator& SwitchRow(SceneContext& scene, engine::Transform& card, const std::string& operation,
                            const std::string& caption, float y, std::function<void()> onClick) {
    UiKit& ui = scene.ui;
    ui.LocalizedLabel(operation + " label", card, {{0, 1}, {0, 1}, {0, 0.5f}, {80, y}, {420, 100}}, caption, 52,
                      ui.Colors().text, engine::TextAlignment::Left);
    engine::Button& track = ui.Button(operation, card, {{1, 1}, {1, 1}, {1, 0.5f}, {-80, y}, {200, 100}}, "",
                                      ui.Colors().track, std::move(onClick));
    ui.Panel("Knob", track.GetTransform(), Placement::At({0.5f, 0.5f}, {-40, 0}, {84, 84}), ui.Colors().lightText,
             "Sprites/dot.png")
        .raycastTarget = false;
    auto& animator = track.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(scene.animations.settingSwitch);
    return animator;
}

}  // namespace

SettingsScreen SettingsScreen::Build(SceneContext& scene, std::function<void()> onSound,
                                     std::function<void()> onAnalytics) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    SettingsScreen screen;
    screen.panel =
        PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::Settings, {860, 1080}, "UI_Settings");
    engine::Transform& card = *screen.panel.card;
    screen.soundSwitch = &SwitchRow(scene, card, "OnSoundToggleClicked", "UI_Sound", -230, std::move(onSound));
    screen.analyticsSwitch =
        &SwitchRow(scene, card, "AnalyticsToggleClicked", "UI_Analytics", -370, std::move(onAnalytics));
    const auto link = [&](const std::string& operation, const std::string& caption, float y,
                          std::function<void()> run) {
        ui.Button(operation, card, Placement::At({0.5f, 1}, {0, y}, {620, 110}), caption, ui.Colors().secondary,
                  std::move(run));
    };
    link("OpenRateLink", "UI_RateNow", -540, [&flow] { flow.OpenRateLink(); });
    link("ShowPrivacyPolicyPage", "UI_PrivacyPolicy", -680, [&flow] { flow.ShowPrivacyPolicyPage(); });
    link("ShowTermsAndConditionPage", "UI_Terms", -820, [&flow] { flow.ShowTermsAndConditionPage(); });
    ui.Button("ShowSettings:false", card, Placement::At({0.5f, 0}, {0, 110}, {420, 120}), "UI_Close",
              ui.Colors().primary, [&flow] { flow.ShowSettings(false); });
    return screen;
}

}  // namespace squish
