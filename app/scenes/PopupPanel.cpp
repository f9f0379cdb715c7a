/*
 * Builds a popup's objects under the canvas and returns its title, its popup component and the
 * transform that content goes into. The shorter Create forwards to the longer one, which lays a
 * full-screen shade and puts a card inside it, while CreateRoot makes a bare full-screen element.
 * Both routes end in AttachPopup, which gives the outermost object its animator and popup and
 * leaves it switched off.
 */
#include "app/scenes/PopupPanel.h"

#include "engine/ui/Animator.h"
#include "game/flow/AnimationEventHandler.h"
#include "game/flow/Popup.h"

namespace squish {
namespace {

Popup& AttachPopup(engine::GameObject& panel, const SceneAnimations& animations) {
    panel.AddComponent<engine::Animator>().SetController(animations.popup);
    panel.AddComponent<AnimationEventHandler>();
    Popup& popup = panel.AddComponent<Popup>();
    // Every panel starts hidden; the stack shows the ones it opens.
    panel.SetActive(false);
    return popup;
}

}  // namespace

PopupPanel PopupPanel::Create(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas, PopupTitle title,
                              engine::Vector2 cardSize, const std::string& headingKey) {
    return Create(ui, animations, canvas, title, Placement::At({0.5f, 0.5f}, {}, cardSize), headingKey,
                  ui.Colors().shade.a);
}

PopupPanel PopupPanel::Create(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas, PopupTitle title,
                              const Placement& cardPlacement, const std::string& headingKey, float darkness) {
    const std::string name(engine::EnumName(title));
    engine::Color shadeColor = ui.Colors().shade;
    // Only the alpha changes, so the shade keeps the palette's tint; the shorter Create passes the
    // palette's own alpha and so leaves the colour as it was.
    shadeColor.a = darkness;
    engine::Image& shade = ui.Panel(name + "Popup", canvas, Placement::Fill(), shadeColor, "");
    engine::Image& card = ui.Shape(name + " card", shade.GetTransform(), cardPlacement, ui.Colors().panel, 48, 40);
    if (!headingKey.empty())
        ui.LocalizedLabel(name + " heading", card.GetTransform(), HeadingPlacement(), headingKey, 64, ui.Colors().text);
    // The popup goes on the shade, not on the card, so switching it off takes the card and its
    // contents along.
    return {{title, &AttachPopup(shade.GetGameObject(), animations)}, &card.GetTransform()};
}

PopupPanel PopupPanel::CreateRoot(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas,
                                  PopupTitle title) {
    engine::GameObject& screen = ui.Element(std::string(engine::EnumName(title)) + "Popup", canvas, Placement::Fill());
    // With no card to fill, the screen itself stands in as the place for content.
    return {{title, &AttachPopup(screen, animations)}, &screen.GetTransform()};
}

}  // namespace squish
