#pragma once

#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "game/core/PopupTitle.h"

namespace engine {
class RectTransform;
}  // namespace engine

class PopupController;

namespace squish {

// Keeps the toast off every control, wherever the layout put them at this window size. Over a popup with a card it
// sits just above the card, or, where the window leaves no room there, inside the card just above one of its rows
// of controls with room for it (above the buttons at its foot, as a rule); over the main screen, just above its
// bottom buttons. Only when nothing fits does it keep to the window's top.
class ToastPlacement : public engine::Component {
public:
    // The toast's plate, a child of the canvas's full-screen rectangle.
    engine::RectTransform* toast = nullptr;
    PopupController* popups = nullptr;
    std::vector<std::pair<PopupTitle, const engine::RectTransform*>> cards;
    // The main screen's bottom controls: the toast goes above those shown, centred over them.
    std::vector<const engine::RectTransform*> mainControls;
    // Between the toast and what it sits above, in canvas units.
    float gap = 24.0f;

protected:
    // After the frame's layout and popup changes, before it is drawn.
    void LateUpdate() override;

private:
    // Where the toast is placed by, in screen pixels: the card (or the main screen's controls together) and the
    // controls it must not cover.
    struct Surroundings {
        engine::Rect area;
        std::vector<engine::Rect> controls;
    };
    Surroundings Around() const;
};

}  // namespace squish
