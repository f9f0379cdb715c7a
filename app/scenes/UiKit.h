#pragma once

#include <functional>
#include <string>

#include "app/AssetLibrary.h"
#include "engine/math/Color.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace squish {

// Where an element sits in its parent: anchors, pivot, offset and size in canvas units (1080 x 1920 layout).
struct Placement {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position;
    engine::Vector2 size{100.0f, 100.0f};

    static Placement Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}; }
    // Anchored at a point of the parent given as fractions, offset and sized in canvas units.
    static Placement At(engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
        return {anchor, anchor, {0.5f, 0.5f}, offset, size};
    }
};

// The scene's visual language in one place: panels, buttons, labels, sliders and toggles built the same way
// everywhere, so screens stay consistent and buttons are always named after the operation they run.
class UiKit {
public:
    struct Palette {
        // Opaque: nothing beneath a card (buttons, the slime's pattern) ghosts through its text.
        engine::Color panel{1.0f, 0.97f, 0.99f, 1.0f};
        engine::Color shade{0.18f, 0.10f, 0.22f, 0.45f};
        // Deep enough that white captions on buttons of these colours keep a contrast of 4.5:1.
        engine::Color primary{0.82f, 0.20f, 0.46f, 1.0f};
        engine::Color secondary{0.45f, 0.32f, 0.86f, 1.0f};
        engine::Color text{0.25f, 0.14f, 0.30f, 1.0f};
        engine::Color lightText{1.0f, 1.0f, 1.0f, 1.0f};
        engine::Color track{0.90f, 0.84f, 0.92f, 1.0f};
        // What can't be taken back (deleting a slime): set apart from the other buttons.
        engine::Color danger{0.76f, 0.17f, 0.15f, 1.0f};
    };

    UiKit(engine::World& world, AssetLibrary& assets);

    const Palette& Colors() const { return palette; }

    engine::GameObject& Element(const std::string& name, engine::Transform& parent, const Placement& placement);
    engine::Image& Panel(const std::string& name, engine::Transform& parent, const Placement& placement,
                         engine::Color color, const std::string& sprite = "Sprites/panel.png");
    // A panel drawn as a shape at any size: round corners of this radius in canvas units (half the smaller side
    // or more makes a capsule or a circle), and a soft shadow when `shadow` is above 0.
    engine::Image& Shape(const std::string& name, engine::Transform& parent, const Placement& placement,
                         engine::Color color, float cornerRadius, float shadow = 0.0f);
    // Round enough for any size: a capsule, or a circle on a square.
    static constexpr float Round = 10000.0f;
    engine::Text& Label(const std::string& name, engine::Transform& parent, const Placement& placement,
                        const std::string& text, int fontSize, engine::Color color,
                        engine::TextAlignment alignment = engine::TextAlignment::Center);
    // A label whose text comes from the localization table when it starts.
    engine::Text& LocalizedLabel(const std::string& name, engine::Transform& parent, const Placement& placement,
                                 const std::string& key, int fontSize, engine::Color color,
                                 engine::TextAlignment alignment = engine::TextAlignment::Center);
    // A button whose object is named after its operation (with its argument after a colon, when it has one),
    // captioned with the localized text of `captionKey` (none when empty).
    engine::Button& Button(const std::string& operation, engine::Transform& parent, const Placement& placement,
                           const std::string& captionKey, engine::Color color, std::function<void()> onClick);
    engine::Slider& Slider(const std::string& name, engine::Transform& parent, const Placement& placement, float min,
                           float max);

    // Runs on every click of the buttons made from here on, before the button's own operation: the click sound.
    void SetClickFeedback(std::function<void()> feedback) { clickFeedback = std::move(feedback); }
    // Gives a button made elsewhere (a picker cell) the same feedback.
    void AddClickFeedback(engine::Button& button);

    engine::RectTransform& RectOf(engine::GameObject& object);
    engine::SpriteRef Sprite(const std::string& path) { return assets.Sprite(path); }

private:
    engine::World& world;
    AssetLibrary& assets;
    Palette palette;
    std::function<void()> clickFeedback;
};

}  // namespace squish
