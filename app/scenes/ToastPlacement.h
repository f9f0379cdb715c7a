#pragma once

#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "game/flow/PopupTitle.h"

namespace engine {
class RectTransform;
}  // namespace engine

class PopupController;

namespace squish {

// Keeps the toast off every control, wherever the layout put them at this window size: just above the card of the
// top popup that has one, otherwise just above the main screen's bottom controls. Should the room above run out, it
// keeps inside the window.
class ToastPlacement : public engine::Component {
public:
    // The toast's plate, a child of the canvas's full-screen rectangle.
    engine::RectTransform* toast = nullptr;
    PopupController* popups = nullptr;
    std::vector<std::pair<PopupTitle, const engine::RectTransform*>> cards;
    // The main screen's bottom controls: the toast goes above them all, centred over them.
    std::vector<const engine::RectTransform*> mainControls;
    // Between the toast and what it sits above, in canvas units.
    float gap = 36.0f;

protected:
    // After the frame's layout and popup changes, before it is drawn.
    void LateUpdate() override;

private:
    // What the toast sits above, in screen pixels; empty when there is nothing to place it by.
    engine::Rect Below() const;
};

}  // namespace squish
