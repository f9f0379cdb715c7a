#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class RectTransform;
class Selectable;
}  // namespace engine
class PopupController;
class StoreScrollView;

// Reaching the controls without a mouse. Tab moves the focus to the next interactable control of the top popup
// in reading order (top to bottom, then left to right), wrapping; Shift+Tab goes back. Enter or Space taps the
// focused control with a real touch at its centre, so it acts exactly as a finger would. Left and Right move a
// focused slider by one step and otherwise select the carousel's neighbouring slime. Nothing has the focus at
// start, and a control that goes (its popup closed, say) takes the focus with it.
class KeyboardFocus : public engine::Component {
public:
    // The finger the keyboard's taps use, clear of the ones people and the mouse press with.
    static constexpr int TapFinger = 15;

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
    void Tap(const engine::Selectable& control);

    engine::Selectable* focused = nullptr;
    // A keyboard tap goes down in one frame and up in the next.
    bool tapDown = false;
    engine::Rect tapAt;
};
