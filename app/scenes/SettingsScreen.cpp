#include "app/scenes/SettingsScreen.h"

#include <algorithm>

#include "engine/ui/Animator.h"
#include "game/flow/FlowController.h"

namespace squish {
namespace {

// The card's layout in canvas units, top down: the heading's room, the switch rows, a gap, the links, and the
// close button's room at the bottom.
constexpr float cardWidth = 860;
constexpr float firstRowY = -230;
constexpr float rowStep = 130;
constexpr float gapBeforeLinks = 30;
constexpr float closeRoom = 120;

struct Link {
    const char* operation;
    const char* captionKey;
    void (FlowController::*open)();
};

constexpr Link links[] = {
    {"OpenRateLink", "UI_RateNow", &FlowController::OpenRateLink},
    {"ShowPrivacyPolicyPage", "UI_PrivacyPolicy", &FlowController::ShowPrivacyPolicyPage},
    {"ShowTermsAndConditionPage", "UI_Terms", &FlowController::ShowTermsAndConditionPage},
};

// Tall enough that the last link ends where the close button's room begins.
float CardHeight(std::size_t switchCount) {
    const auto rows = static_cast<float>(switchCount + std::size(links));
    return -firstRowY + rows * rowStep + gapBeforeLinks + closeRoom;
}

// Two columns side by side, each as wide as the portrait card; as tall as the longer one.
engine::Vector2 LandscapeSize(std::size_t switchCount) {
    const auto rows = static_cast<float>(std::max(switchCount, std::size(links)));
    return {2.0f * cardWidth, -firstRowY + rows * rowStep + closeRoom};
}

// Returns the switch's track, which sits at the card's right edge in portrait and the left column's in landscape.
engine::RectTransform& SwitchRow(SceneContext& scene, engine::Transform& card, const SettingsSwitch& row, float y) {
    return SettingsScreen::Switch(scene, card, row, {{0, 1}, {0, 1}, {0, 0.5f}, {80, y}, {420, 100}},
                                  {{1, 1}, {1, 1}, {1, 0.5f}, {-80, y}, {200, 100}}, 52);
}

}  // namespace

SettingsScreen SettingsScreen::Build(SceneContext& scene, const std::vector<SettingsSwitch>& switches) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    SettingsScreen screen;
    screen.panel = PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::Settings,
                                      {cardWidth, CardHeight(switches.size())}, "UI_Settings");
    engine::Transform& card = *screen.panel.card;
    screen.landscapeSize = LandscapeSize(switches.size());
    float y = firstRowY;
    for (const SettingsSwitch& row : switches) {
        engine::RectTransform& track = SwitchRow(scene, card, row, y);
        screen.landscapeParts.push_back({&track, {-80.0f - cardWidth, y}});
        y -= rowStep;
    }
    y -= gapBeforeLinks;
    float landscapeY = firstRowY;
    for (const Link& link : links) {
        engine::Button& button =
            ui.Button(link.operation, card, Placement::At({0.5f, 1}, {0, y}, {620, 110}), link.captionKey,
                      ui.Colors().secondary, [&flow, open = link.open] { (flow.*open)(); });
        screen.landscapeParts.push_back({&ui.RectOf(button.GetGameObject()), {0.5f * cardWidth, landscapeY}});
        y -= rowStep;
        landscapeY -= rowStep;
    }
    ui.Button("ShowSettings:false", card, Placement::At({0.5f, 0}, {0, 110}, {420, 120}), "UI_Close",
              ui.Colors().primary, [&flow] { flow.ShowSettings(false); });
    return screen;
}

// A button with a track and a knob whose animator shows the setting.
engine::RectTransform& SettingsScreen::Switch(SceneContext& scene, engine::Transform& card, const SettingsSwitch& row,
                                              const Placement& label, const Placement& track, int fontSize) {
    UiKit& ui = scene.ui;
    ui.LocalizedLabel(row.operation + " label", card, label, row.captionKey, fontSize, ui.Colors().text,
                      engine::TextAlignment::Left);
    engine::Button& button = ui.Button(row.operation, card, track, "", ui.Colors().track, row.onClick);
    ui.Shape("Knob", button.GetTransform(), Placement::At({0.5f, 0.5f}, {-40, 0}, {84, 84}), ui.Colors().lightText,
             UiKit::Round, 6.0f)
        .raycastTarget = false;
    auto& animator = button.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(scene.animations.settingSwitch);
    if (row.showWith) row.showWith(animator);
    return ui.RectOf(button.GetGameObject());
}

}  // namespace squish
