#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class RectTransform;

enum class ScrollAxis { Horizontal, Vertical };

// What happens at the ends of the list: nothing (the position runs on past them), a rubber band that
// pulls back after release, or a hard stop.
enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

struct ScrollSnap {
    bool enable = true;
    // Items per second below which a coasting position gives up its speed and glides to the nearest item.
    float velocityThreshold = 0.5f;
    // Seconds the glide to the nearest item takes.
    float duration = 0.3f;
};

// Drives the scroll position of a cell-recycling scroll view, counted in items. Drags on its viewport move
// the position (content follows the finger); on release it coasts with inertia, comes back from beyond the
// ends, and snaps to the nearest item. Scroll-to moves along a cubic ease-in-out curve. It lives on the
// viewport object (which needs a raycast target graphic), so that drags starting on cells reach it.
class ScrollPositionController : public PointerReceiver {
public:
    // The area whose length maps a drag to items; this object's own rectangle when empty.
    RectTransform* viewport = nullptr;
    ScrollAxis axis = ScrollAxis::Horizontal;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    // Seconds the elastic return takes to come most of the way back.
    float elasticity = 0.1f;
    // Items moved by a drag across the whole viewport.
    float scrollSensitivity = 1.0f;
    bool inertia = true;
    // The fraction of its speed a coasting position keeps after one second.
    float decelerationRate = 0.03f;
    ScrollSnap snap;
    bool draggable = true;

    // The new position, whenever it changes.
    CallbackList<void(float)> OnPositionChanged;
    // The item an automatic scroll (a scroll-to or a snap) ended on.
    CallbackList<void(int)> OnItemSettled;

    int DataCount() const { return dataCount; }
    void SetDataCount(int count) { dataCount = count > 0 ? count : 0; }

    float Position() const { return position; }
    // Jumps there, stopping any movement.
    void SetPosition(float value);
    // Items per second of the current free movement.
    float Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }
    bool IsAutoScrolling() const { return autoScrolling; }

    // Moves to the item along a cubic ease-in-out curve over `duration` seconds; a duration of 0 arrives at
    // the next step. With bounded ends the index is kept inside the list; with open ends the list goes round,
    // and the scroll takes the short way to the nearest position that shows the item.
    void ScrollTo(int index, float duration);

    // One frame of movement; the component runs it every frame with the frame time, and it may be run
    // directly (with 0 it only completes what needs no time, such as a scroll-to of duration 0).
    void Step(float deltaTime);

    bool TakesDrags() const override { return draggable; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void Update() override;

private:
    bool Bounded() const { return movementType != ScrollMovementType::Unrestricted; }
    float MaxPosition() const { return dataCount > 0 ? static_cast<float>(dataCount - 1) : 0.0f; }
    // How far the position lies beyond the ends; 0 inside them or with unrestricted ends.
    float Overshoot(float value) const;
    float ViewportLength() const;
    int NearestItem() const;
    int SettledIndex(int index) const;
    int NearestShowing(int index) const;
    void MoveTo(float value);
    void AdvanceAutoScroll(float deltaTime);
    void MoveFreely(float deltaTime);

    int dataCount = 0;
    float position = 0.0f;
    float previousPosition = 0.0f;
    float velocity = 0.0f;
    bool dragging = false;
    bool settlePending = false;
    float dragStartPosition = 0.0f;
    float pointerStart = 0.0f;

    bool autoScrolling = false;
    float autoStart = 0.0f;
    int autoEnd = 0;
    float autoDuration = 0.0f;
    float autoElapsed = 0.0f;
};

}  // namespace engine
