/*
 * Moves a scroll position, counted in items, and reports each change through MoveTo, the one place
 * that writes it. Update calls Step, which either advances an automatic scroll, lets the position
 * move freely, or measures the finger's speed during a drag. The drag handlers place the position
 * themselves between steps. A release leaves the measured speed and a pending settle behind. Free
 * movement then coasts or returns from past an end, and hands over to ScrollTo for the final glide
 * when snapping is on.
 */
#include "engine/ui/ScrollPositionController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float StopSpeed = 0.001f;
constexpr float ArriveDistance = 0.001f;

// Both halves meet at 0.5 for t = 0.5, so the curve has no jump; t = 0.75 gives u = 0.5 and
// 0.9375.
float EaseInOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u * 0.5f;
}

// Pulling past an end moves the content less and less, never more than `viewSize`.
float RubberDelta(float overStretching, float viewSize) {
    // With a `viewSize` of 1, a pull of 1 item shows as about 0.35 and a pull of 2 as about 0.52.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

// A critically damped spring towards the target that arrives in about `smoothTime` seconds and never
// overshoots it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial. `smoothTime` must be above zero, which MoveFreely
    // checks before calling.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // True when the step reached or crossed the target from either side; the speed is dropped too,
    // or it would carry the position past on the next step.
    if ((target - current > 0.0f) == (next > target)) {
        next = target;
        velocity = 0.0f;
    }
    return next;
}

}  // namespace

void ScrollPositionController::SetPosition(float value) {
    autoScrolling = false;
    velocity = 0.0f;
    settlePending = false;
    MoveTo(value);
    // Keeps the jump from being measured as finger speed by the next Step.
    previousPosition = position;
}

void ScrollPositionController::ScrollTo(int index, float duration) {
    autoStart = position;
    if (!Bounded())
        autoEnd = NearestShowing(index);
    else
        autoEnd = dataCount > 0 ? Mathf::Clamp(index, 0, dataCount - 1) : index;
    autoDuration = duration > 0.0f ? duration : 0.0f;
    autoElapsed = 0.0f;
    autoScrolling = true;
    velocity = 0.0f;
    // A programmatic scroll wins over a finger still down: its later movements are ignored.
    dragging = false;
    settlePending = false;
}

void ScrollPositionController::Step(float deltaTime) {
    if (autoScrolling) {
        AdvanceAutoScroll(deltaTime);
    } else if (!dragging) {
        MoveFreely(deltaTime);
    } else if (inertia && deltaTime > 0.0f) {
        // The speed of the finger, smoothed over a few frames, becomes the coasting speed on release.
        const float measured = (position - previousPosition) / deltaTime;
        // At 60 frames a second each step moves a sixth of the way to the measured speed. Without
        // inertia the speed stays at the zero OnBeginDrag set, so a release does not coast.
        velocity = Mathf::Lerp(velocity, measured, deltaTime * 10.0f);
    }
    previousPosition = position;
}

void ScrollPositionController::AdvanceAutoScroll(float deltaTime) {
    autoElapsed += deltaTime;
    const float alpha = autoDuration > 0.0f ? Mathf::Clamp01(autoElapsed / autoDuration) : 1.0f;
    MoveTo(Mathf::LerpUnclamped(autoStart, static_cast<float>(autoEnd), EaseInOutCubic(alpha)));
    if (alpha < 1.0f) return;
    // Cleared before the callback, so a listener may start another ScrollTo from it without having
    // it cancelled here.
    autoScrolling = false;
    OnItemSettled.Invoke(SettledIndex(autoEnd));
}

// An overshoot is dealt with before coasting, so speed carried past an elastic end feeds the
// spring instead of decaying.
void ScrollPositionController::MoveFreely(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    const float offset = Overshoot(position);
    if (offset != 0.0f && movementType == ScrollMovementType::Clamped) {
        velocity = 0.0f;
        MoveTo(position - offset);
    } else if (offset != 0.0f) {
        // The end that was passed: with 10 items, position 9.4 has offset 0.4 and bound 9.
        const float bound = position - offset;
        float next = elasticity > 0.0f ? SmoothDamp(position, bound, velocity, elasticity, deltaTime) : bound;
        // The spring only creeps closer near the end, so the last stretch is closed by hand; the
        // pending settle waits for an overshoot of exactly zero.
        if (std::fabs(next - bound) < ArriveDistance) {
            next = bound;
            velocity = 0.0f;
        }
        MoveTo(next);
    } else if (velocity != 0.0f) {
        // Raising to the elapsed time makes the slowdown independent of frame rate: at a rate of
        // 0.03, half a second leaves about 17% of the speed.
        velocity *= std::pow(decelerationRate, deltaTime);
        if (std::fabs(velocity) < StopSpeed) velocity = 0.0f;
        const float next = position + velocity * deltaTime;
        if (movementType == ScrollMovementType::Clamped && Overshoot(next) != 0.0f) {
            velocity = 0.0f;
            MoveTo(next - Overshoot(next));
        } else {
            MoveTo(next);
        }
        if (snap.enable && std::fabs(velocity) < snap.velocityThreshold) {
            ScrollTo(NearestItem(), snap.duration);
            return;
        }
    }
    // Catches releases that the coasting branch did not turn into a snap, such as a finger lifted
    // at rest or a finished elastic return.
    if (settlePending && velocity == 0.0f && Overshoot(position) == 0.0f) {
        settlePending = false;
        if (snap.enable) ScrollTo(NearestItem(), snap.duration);
    }
}

void ScrollPositionController::OnBeginDrag(const PointerEvent& event) {
    if (!draggable) return;
    autoScrolling = false;
    settlePending = false;
    velocity = 0.0f;
    dragging = true;
    dragStartPosition = position;
    // Measured from the press, so movement made before the drag began counts as well.
    pointerStart = axis == ScrollAxis::Horizontal ? event.pressPosition.x : event.pressPosition.y;
}

// Works from the drag's start rather than the last event, so rounding does not build up. With a
// sensitivity of 1, moving 250 pixels right on a 500 pixel viewport lowers the position by 0.5.
void ScrollPositionController::OnDrag(const PointerEvent& event) {
    const float length = ViewportLength();
    if (!dragging || length <= 0.0f) return;
    const float pointer = axis == ScrollAxis::Horizontal ? event.position.x : event.position.y;
    // Items after the current one lie further right (or up), so moving the finger that way scrolls back.
    const float target = dragStartPosition - (pointer - pointerStart) / length * scrollSensitivity;
    const float offset = Overshoot(target);
    if (movementType == ScrollMovementType::Elastic && offset != 0.0f) {
        MoveTo(target - offset + RubberDelta(offset, std::fabs(scrollSensitivity)));
    } else {
        // Also serves positions inside the list and open ends, where the offset is 0.
        MoveTo(target - offset);
    }
}

void ScrollPositionController::OnEndDrag(const PointerEvent&) {
    // ScrollTo may have ended the drag already; its glide must not be marked for settling.
    if (!dragging) return;
    dragging = false;
    settlePending = true;
}

void ScrollPositionController::Update() {
    Step(GetTime().DeltaTime());
    if (autoScrolling || (!dragging && (velocity != 0.0f || Overshoot(position) != 0.0f))) GetWorld().RequestFrame();
}

// Signed, so that value - Overshoot(value) is the nearest allowed position. An empty list has both
// ends at 0.
float ScrollPositionController::Overshoot(float value) const {
    if (!Bounded()) return 0.0f;
    if (value < 0.0f) return value;
    if (value > MaxPosition()) return value - MaxPosition();
    return 0.0f;
}

float ScrollPositionController::ViewportLength() const {
    const RectTransform* area = viewport ? viewport : dynamic_cast<const RectTransform*>(&GetTransform());
    if (!area) return 0.0f;
    const Rect rect = area->ScreenRect();
    return axis == ScrollAxis::Horizontal ? rect.width : rect.height;
}

// With open ends the result is not wrapped, so a snap stays beside the current position.
int ScrollPositionController::NearestItem() const {
    const int nearest = Mathf::RoundToInt(position);
    return Bounded() && dataCount > 0 ? Mathf::Clamp(nearest, 0, dataCount - 1) : nearest;
}

// With 5 items, position 7.2 and index 1, `behind` is 6 and `ahead` 11, so 6 is taken.
int ScrollPositionController::NearestShowing(int index) const {
    if (dataCount == 0) return index;
    // The positions index + k * dataCount all show the item; take the closer of the two around the position,
    // the one ahead on a tie.
    const float behind = static_cast<float>(index) +
                         static_cast<float>(dataCount) *
                             std::floor((position - static_cast<float>(index)) / static_cast<float>(dataCount));
    const float ahead = behind + static_cast<float>(dataCount);
    return static_cast<int>(ahead - position <= position - behind ? ahead : behind);
}

int ScrollPositionController::SettledIndex(int index) const {
    if (Bounded() || dataCount == 0) return index;
    // The remainder keeps the sign of a negative index: -2 with 5 items gives -2, then 3.
    return ((index % dataCount) + dataCount) % dataCount;
}

void ScrollPositionController::MoveTo(float value) {
    if (value == position) return;
    // Stored before the callback, so listeners that read Position() see the new value.
    position = value;
    OnPositionChanged.Invoke(position);
}

}  // namespace engine
