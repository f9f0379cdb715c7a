#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class RectTransform;
class Selectable;
}  // namespace engine
class PopupController;
class StoreScrollView;

// Reaching the controls without a mouse. Tab moves the focus to the next interactable control of the top popup
// in reading order (top to bottom, then left to right), wrapping; Shift+Tab goes back. Enter or Space presses
// the focused control directly (its Submit, what a click does), never through a made-up touch, so a recording
// holds the key alone and its replay presses once. Left and Right move a
// focused slider by one step and otherwise select the carousel's neighbouring slime. Nothing has the focus at
// start, and a control that goes (its popup closed, say) takes the focus with it.
class KeyboardFocus : public engine::Component {
public:
    PopupController* popups = nullptr;
    StoreScrollView* carousel = nullptr;
    // The ring drawn around the focused control, a child of the canvas; hidden while nothing has the focus.
    engine::RectTransform* ring = nullptr;
    const engine::Canvas* canvas = nullptr;
    // Canvas units the ring stands out from the control on each side.
    float ringPadding = 12.0f;

    const engine::Selectable* Focused() const { return focused; }

protected:
    void Update() override;
    // After every control has moved for this frame.
    void LateUpdate() override;

private:
    std::vector<engine::Selectable*> Reachable() const;
    void MoveFocus(int step);
    void StepSideways(int step);
    void StepCarousel(int step) const;

    engine::Selectable* focused = nullptr;
};
