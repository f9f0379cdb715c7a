#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A horizontal control for a value between a minimum and a maximum, filled from the left. A press on it
// jumps the value to the finger, a drag follows the finger. The fill spans its parent from the left edge to
// the value's fraction; the handle stands at that fraction of its parent.
class Slider : public Selectable {
public:
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    // Told the new value whenever it changes, whoever changes it.
    CallbackList<void(float)> onValueChanged;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    bool WholeNumbers() const { return wholeNumbers; }
    // The range may run backwards (minimum above maximum); the value keeps within it either way.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float Value() const { return value; }
    // Clamps to the range (and rounds when whole numbers are on); notifies only when the result differs.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // The value as a fraction of the way from the minimum to the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    // Where a finger must be, in screen pixels, to set this value: on the middle line of the drag area.
    Vector2 ScreenPointForValue(float target) const;

    bool TakesDrags() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    void Set(float newValue, bool notify);
    float Clamped(float candidate) const;
    void UpdateVisuals();
    void FollowFinger(Vector2 screenPoint);
    // The rectangle a finger moves along: the handle's parent, else the fill's parent, else the slider itself;
    // null for a slider that is not a user interface element.
    const RectTransform* DragArea() const;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
};

}  // namespace engine
