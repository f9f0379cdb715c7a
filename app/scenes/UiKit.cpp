/*
 * Builds interface elements in layers: Element creates the object and its rectangle, Panel adds an
 * image, Shape rounds it, and Button and Slider put their behaviour on a shape. Labels follow the
 * same path with text instead of an image. Each call returns a reference to the new component, so
 * a caller can adjust it or use its transform as a parent. Click feedback is the one setting that
 * changes what later calls build.
 */
#include "app/scenes/UiKit.h"

#include "game/core/LocalizedTextLabel.h"

namespace squish {

UiKit::UiKit(engine::World& world, AssetLibrary& assets) : world(world), assets(assets) {}

// The cast is unchecked, so the object must have been created with a RectTransform, as Element
// does. A plain transform here is undefined behaviour.
engine::RectTransform& UiKit::RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

engine::GameObject& UiKit::Element(const std::string& name, engine::Transform& parent, const Placement& placement) {
    engine::GameObject& object = world.CreateGameObjectWith<engine::RectTransform>(name, &parent);
    engine::RectTransform& rect = RectOf(object);
    rect.anchorMin = placement.anchorMin;
    rect.anchorMax = placement.anchorMax;
    rect.pivot = placement.pivot;
    rect.anchoredPosition = {placement.position.x, placement.position.y, 0.0f};
    rect.sizeDelta = placement.size;
    return object;
}

engine::Image& UiKit::Panel(const std::string& name, engine::Transform& parent, const Placement& placement,
                            engine::Color color, const std::string& sprite) {
    engine::Image& image = Element(name, parent, placement).AddComponent<engine::Image>();
    image.color = color;
    if (!sprite.empty()) image.sprite = assets.Sprite(sprite);
    return image;
}

engine::Image& UiKit::Shape(const std::string& name, engine::Transform& parent, const Placement& placement,
                            engine::Color color, float cornerRadius, float shadow) {
    // The empty sprite name overrides Panel's default picture, leaving the image to be drawn from
    // colour, corners and shadow.
    engine::Image& image = Panel(name, parent, placement, color, "");
    image.rounded = true;
    image.cornerRadius = cornerRadius;
    image.shadowSize = shadow;
    return image;
}

engine::Text& UiKit::Label(const std::string& name, engine::Transform& parent, const Placement& placement,
                           const std::string& text, int fontSize, engine::Color color,
                           engine::TextAlignment alignment) {
    engine::Text& label = Element(name, parent, placement).AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label;
}

engine::Text& UiKit::LocalizedLabel(const std::string& name, engine::Transform& parent, const Placement& placement,
                                    const std::string& key, int fontSize, engine::Color color,
                                    engine::TextAlignment alignment) {
    // The text stays empty until the component added below fills it in from the key.
    engine::Text& label = Label(name, parent, placement, "", fontSize, color, alignment);
    label.GetGameObject().AddComponent<LocalizedTextLabel>().localization.key = key;
    return label;
}

// The caption size comes from the height in the placement: 100 units give a font size of 42, with
// fractions cut off. A stretched placement such as Fill has a height of 0 there, so a captioned
// button needs an explicit height.
engine::Button& UiKit::Button(const std::string& operation, engine::Transform& parent, const Placement& placement,
                              const std::string& captionKey, engine::Color color, std::function<void()> onClick) {
    engine::Image& face = Shape(operation, parent, placement, color, Round);
    engine::Button& button = face.GetGameObject().AddComponent<engine::Button>();
    button.targetGraphic = &face;
    // Added before the button's own operation so that the feedback is first in the click list.
    AddClickFeedback(button);
    if (onClick) button.onClick.Add(engine::Delegate<void()>::Lambda(&button, std::move(onClick)));
    if (!captionKey.empty()) {
        LocalizedLabel(operation + " caption", face.GetTransform(), Placement::Fill(), captionKey,
                       static_cast<int>(placement.size.y * 0.42f), palette.lightText);
    }
    return button;
}

// Does nothing while no feedback is set. Button calls this already, so calling it again on such a
// button adds the feedback a second time.
void UiKit::AddClickFeedback(engine::Button& button) {
    if (clickFeedback) button.onClick.Add(engine::Delegate<void()>::Lambda(&button, clickFeedback));
}

engine::Slider& UiKit::Slider(const std::string& name, engine::Transform& parent, const Placement& placement, float min,
                              float max) {
    engine::Image& track = Shape(name, parent, placement, palette.track, Round);
    engine::Slider& slider = track.GetGameObject().AddComponent<engine::Slider>();
    slider.targetGraphic = &track;
    engine::Image& fill = Shape(name + " fill", track.GetTransform(), Placement::Fill(), palette.primary, Round);
    // Fill and handle ignore pointer hits, which leaves the track, the slider's target graphic, to
    // receive them.
    fill.raycastTarget = false;
    engine::GameObject& handleArea = Element(name + " handle area", track.GetTransform(), Placement::Fill());
    // The knob is wider than the track is high: a track of 40 units gets a knob of 64, standing
    // out 12 above and below.
    const float knob = placement.size.y * 1.6f;
    engine::Image& handle = Shape(name + " handle", handleArea.GetTransform(),
                                  Placement::At({0.0f, 0.5f}, {}, {knob, knob}), palette.lightText, Round, 8.0f);
    handle.raycastTarget = false;
    slider.fillRect = &RectOf(fill.GetGameObject());
    slider.handleRect = &RectOf(handle.GetGameObject());
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    return slider;
}

}  // namespace squish
