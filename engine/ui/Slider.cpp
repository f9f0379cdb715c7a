/*
 * Turns finger positions and direct calls into a value within a range, and shows it by moving the
 * anchors of the fill and the handle. Changes to the value or its limits pass through Set, which
 * clamps, updates the visuals and then notifies. Fingers take the same path by way of a fraction
 * of the drag area's width.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float newMin) {
    minValue = newMin;
    // Passes the current value through again, so a narrower range pulls it in and listeners hear
    // of it.
    Set(value, true);
}

void Slider::SetMaxValue(float newMax) {
    maxValue = newMax;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
}

void Slider::SetValue(float newValue) { Set(newValue, true); }

void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

float Slider::NormalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value); }

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(fraction)));
}

Vector2 Slider::ScreenPointForValue(float target) const {
    const RectTransform* area = DragArea();
    if (!area) return {};
    const float fraction = Mathf::InverseLerp(minValue, maxValue, target);
    const Rect rect = area->ScreenRect();
    return {rect.x + fraction * rect.width, rect.y + rect.height * 0.5f};
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) FollowFinger(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) FollowFinger(event.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the anchors in line with the value even if no setter has run.
    UpdateVisuals();
}

void Slider::Set(float newValue, bool notify) {
    const float clamped = Clamped(newValue);
    const bool changed = clamped != value;
    value = clamped;
    // Needed even when the value stays: 5 in a range of 0 to 10 sits at 0.5, but at 0.25 once the
    // maximum is 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::Clamped(float candidate) const {
    // The limits are sorted first because the range may run backwards.
    float clamped = Mathf::Clamp(candidate, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) clamped = std::round(clamped);
    return clamped;
}

// Only the horizontal anchors change; the vertical ones keep their settings.
void Slider::UpdateVisuals() {
    const float fraction = NormalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0.0f, fillRect->anchorMin.y};
        fillRect->anchorMax = {fraction, fillRect->anchorMax.y};
    }
    if (handleRect) {
        handleRect->anchorMin = {fraction, handleRect->anchorMin.y};
        handleRect->anchorMax = {fraction, handleRect->anchorMax.y};
    }
}

void Slider::FollowFinger(Vector2 screenPoint) {
    const RectTransform* area = DragArea();
    const Rect rect = area ? area->ScreenRect() : Rect{};
    // Also covers a missing area, whose empty rectangle would otherwise be divided by.
    if (rect.width <= 0.0f) return;
    // For an area starting at 100 and 200 wide, a finger at 150 gives 0.25; beyond the edges the
    // fraction is clamped.
    SetNormalizedValue((screenPoint.x - rect.x) / rect.width);
}

const RectTransform* Slider::DragArea() const {
    const auto parentOf = [](const RectTransform* r) {
        return r ? dynamic_cast<const RectTransform*>(r->Parent()) : nullptr;
    };
    if (const RectTransform* area = parentOf(handleRect)) return area;
    if (const RectTransform* area = parentOf(fillRect)) return area;
    return dynamic_cast<const RectTransform*>(&GetTransform());
}

}  // namespace engine
