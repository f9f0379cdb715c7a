/*
 * Builds the consent and the rating popup, each as a card from PopupPanel::Create with lines of
 * text near its top and buttons bound to FlowController operations. The button handlers run after
 * Build has returned and hold the controller by reference, so it must outlive both panels. Nothing
 * is shown here: both panels come back inactive.
 */
#include "app/scenes/PolicyScreen.h"

#include "game/flow/FlowController.h"

namespace squish {
namespace {

// Lines of text, each a localized label, one under the other from `top`.
void Paragraph(UiKit& ui, engine::Transform& card, std::initializer_list<const char*> keys, float top) {
    float y = top;
    for (const char* key : keys) {
        ui.LocalizedLabel(key, card, Placement::At({0.5f, 1}, {0, y}, {780, 56}), key, 40, ui.Colors().text);
        // Boxes 56 tall at a step of 58 leave 2 units between lines, so five lines from -230 sit
        // at -230, -288, -346, -404 and -462.
        y -= 58;
    }
}

}  // namespace

PopupPanel PolicyScreen::Build(SceneContext& scene) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    PopupPanel panel =
        PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::Policy, {900, 1100}, "UI_PolicyTitle");
    engine::Transform& card = *panel.card;
    Paragraph(ui, card, {"UI_PolicyText1", "UI_PolicyText2", "UI_PolicyText3", "UI_PolicyText4", "UI_PolicyText5"},
              -230);
    // This offset is fixed, not derived from the text above: a sixth line would sit at -520 and a
    // seventh at -578, running into this button.
    ui.Button("ShowPrivacyPolicyPage", card, Placement::At({0.5f, 1}, {0, -600}, {620, 110}), "UI_PrivacyPolicy",
              ui.Colors().secondary, [&flow] { flow.ShowPrivacyPolicyPage(); });
    ui.Button("ShowTermsAndConditionPage", card, Placement::At({0.5f, 1}, {0, -740}, {620, 110}), "UI_Terms",
              ui.Colors().secondary, [&flow] { flow.ShowTermsAndConditionPage(); });
    ui.Button("OnAcceptedPolicy", card, Placement::At({0.5f, 0}, {0, 120}, {520, 140}), "UI_Accept",
              ui.Colors().primary, [&flow] { flow.OnAcceptedPolicy(); });
    return panel;
}

PopupPanel RateScreen::Build(SceneContext& scene) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    PopupPanel panel =
        PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::Rate, {860, 760}, "UI_RateTitle");
    engine::Transform& card = *panel.card;
    Paragraph(ui, card, {"UI_RateText"}, -220);
    // Both buttons are anchored to the card's bottom edge, so a change of card height moves them
    // away from or towards the text.
    ui.Button("OpenRateLink", card, Placement::At({0.5f, 0}, {0, 290}, {520, 130}), "UI_RateNow", ui.Colors().primary,
              [&flow] { flow.OpenRateLink(); });
    ui.Button("ReturnToMainScreen", card, Placement::At({0.5f, 0}, {0, 120}, {520, 120}), "UI_Later",
              ui.Colors().secondary, [&flow] { flow.ReturnToMainScreen(); });
    return panel;
}

}  // namespace squish
