/*
 * Moves a keyboard focus over the controls of the top popup, or of the root screen when nothing is
 * stacked. Update first drops a focus that can no longer be reached, then handles the keys;
 * Reachable gathers and orders the candidates afresh for each move. LateUpdate places the ring
 * from the focused control's screen rectangle. The focused pointer is the only state of its own
 * kept between frames.
 */
#include "game/flow/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rect.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "game/store/StoreItemView.h"
#include "game/store/StoreScrollView.h"

using engine::KeyCode;

namespace {

// Sliders without whole numbers go across in this many steps.
constexpr float SliderSteps = 20.0f;

bool IsReachable(const engine::Selectable& control) {
    const auto* graphic = control.GetComponent<engine::Graphic>();
    return control.IsInteractable() && control.IsEnabled() && control.GetGameObject().ActiveInHierarchy() && graphic &&
           graphic->IsShown() && graphic->GetRectTransform();
}

// Only for a control that passed IsReachable, which makes sure of the graphic and rectangle
// dereferenced here.
engine::Rect ScreenRectOf(const engine::Selectable& control) {
    return control.GetComponent<engine::Graphic>()->GetRectTransform()->ScreenRect();
}

}  // namespace

std::vector<engine::Selectable*> KeyboardFocus::Reachable() const {
    std::vector<engine::Selectable*> controls;
    if (!popups) return controls;
    const std::vector<PopupData>& open = popups->ActivePopups();
    const PopupData& top = open.empty() ? popups->rootPopupData : open.front();
    if (!top.popup) return controls;
    for (engine::Selectable* control : top.popup->GetGameObject().GetComponentsInChildren<engine::Selectable>())
        if (IsReachable(*control)) controls.push_back(control);
    // Reading order: rows from the top (a whole pixel apart), then left to right.
    std::stable_sort(controls.begin(), controls.end(), [](const engine::Selectable* a, const engine::Selectable* b) {
        const engine::Vector2 p = ScreenRectOf(*a).Center(), q = ScreenRectOf(*b).Center();
        // Screen y grows upwards, so the larger row comes first. Centres at 300.2 and 299.8 both
        // round to 300 and are then ordered by x.
        const float rowA = std::round(p.y), rowB = std::round(q.y);
        return rowA != rowB ? rowA > rowB : p.x < q.x;
    });
    return controls;
}

void KeyboardFocus::Update() {
    const engine::Input& input = GetWorld().GetInput();
    if (focused && !IsReachable(*focused)) focused = nullptr;
    if (input.GetKeyDown(KeyCode::Tab)) MoveFocus(1);
    if (input.GetKeyDown(KeyCode::BackTab)) MoveFocus(-1);
    // Handled after Tab, so both keys in one frame press the newly focused control.
    if (focused && (input.GetKeyDown(KeyCode::Enter) || input.GetKeyDown(KeyCode::Space))) focused->OnSubmit();
    if (input.GetKeyDown(KeyCode::Left)) StepSideways(-1);
    if (input.GetKeyDown(KeyCode::Right)) StepSideways(1);
}

void KeyboardFocus::MoveFocus(int step) {
    const std::vector<engine::Selectable*> controls = Reachable();
    if (controls.empty()) {
        focused = nullptr;
        return;
    }
    const auto at = std::find(controls.begin(), controls.end(), focused);
    const int count = static_cast<int>(controls.size());
    // From nothing, Tab starts at the first control and Shift+Tab at the last.
    const int current = at == controls.end() ? (step > 0 ? -1 : count) : static_cast<int>(at - controls.begin());
    // A C++ remainder keeps the sign, so count is added before the second one: with 5 controls,
    // stepping back from 0 gives -1 and then 4, and stepping on from 4 gives 0.
    focused = controls[static_cast<std::size_t>(((current + step) % count + count) % count)];
}

void KeyboardFocus::StepSideways(int step) {
    // A null focus also fails the cast, so the arrows move the carousel when nothing is focused.
    auto* slider = dynamic_cast<engine::Slider*>(focused);
    if (!slider) {
        StepCarousel(step);
        return;
    }
    const float range = slider->MaxValue() - slider->MinValue();
    // On a slider from 0 to 1 without whole numbers, one step is 1 / 20 = 0.05.
    slider->SetValue(slider->Value() +
                     static_cast<float>(step) * (slider->WholeNumbers() ? 1.0f : range / SliderSteps));
}

void KeyboardFocus::StepCarousel(int step) const {
    if (!carousel || !carousel->Context() || !carousel->GetGameObject().ActiveInHierarchy()) return;
    const int count = static_cast<int>(carousel->ItemsSource().size());
    if (count == 0) return;
    const int target = ((carousel->Context()->SelectedIndex + step) % count + count) % count;
    // As a press on the neighbouring cell: the carousel selects the slime and scrolls to it.
    for (auto* cell : carousel->Cells()) {
        // Only a visible cell can be pressed; when none shows the target, the selection stays as
        // it is.
        if (!cell->IsVisible() || cell->Index() != target) continue;
        carousel->OnPressedCell(static_cast<StoreItemView*>(cell));
        return;
    }
}

void KeyboardFocus::LateUpdate() {
    if (!ring) return;
    ring->GetGameObject().SetActive(focused != nullptr);
    if (!focused) return;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const engine::Rect around = ScreenRectOf(*focused);
    ring->anchorMin = ring->anchorMax = {0.0f, 0.0f};
    ring->pivot = {0.5f, 0.5f};
    // The rectangle is in pixels and the anchors sit in the lower-left corner: at scale 2 a centre
    // x of 600 becomes 300 units, and a width of 200 becomes 100 + 2 * 12 = 124.
    ring->anchoredPosition = {around.Center().x / scale, around.Center().y / scale, 0.0f};
    ring->sizeDelta = {around.width / scale + 2.0f * ringPadding, around.height / scale + 2.0f * ringPadding};
}
