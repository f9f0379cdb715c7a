/*
 * Turns the frame's touches into receiver callbacks through a fixed set of finger slots. Press
 * fills a slot, Move reports movement and decides when a drag starts, and Release ends both and
 * frees the slot. Callbacks may disable or destroy receivers, so liveness is checked again before
 * later calls, and a destroyed receiver is cleared from the slots through Forget.
 */
#include "engine/ui/PointerDispatcher.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Receivers disabled or deactivated since they were found get nothing more.
bool Live(const PointerReceiver* receiver) { return receiver && receiver->IsActiveAndEnabled(); }

// A live receiver that declines this kind of touch is passed over and the walk goes on upwards, so
// a press and a drag can end at different ancestors.
template <typename Takes>
PointerReceiver* FindReceiver(const Graphic* hit, Takes takes) {
    if (!hit) return nullptr;
    for (const Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* receiver = dynamic_cast<PointerReceiver*>(component.get());
            if (Live(receiver) && takes(*receiver)) return receiver;
        }
    }
    return nullptr;
}

bool TakesPresses(const PointerReceiver& r) { return r.TakesPresses(); }
bool TakesDrags(const PointerReceiver& r) { return r.TakesDrags(); }

}  // namespace

PointerDispatcher::~PointerDispatcher() {
    for (Pointer& pointer : pointers) {
        if (pointer.press) pointer.press->heldBy = nullptr;
        if (pointer.drag) pointer.drag->heldBy = nullptr;
    }
}

void PointerDispatcher::Process() {
    const int frame = world.GetTime().FrameCount();
    if (frame == processedFrame) return;
    // Stamped before delivery, so a call made from inside a callback returns at once too.
    processedFrame = frame;
    for (const Touch& touch : world.GetInput().Touches()) {
        Pointer* pointer = Find(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                // A finger that went down again without lifting: its earlier press is over.
                if (pointer) Release(*pointer, touch, true);
                // Release empties the slot but the pointer to it stays valid, so a repeated press
                // reuses it. With no slot free the touch is dropped, and its later phases find
                // nothing.
                if (!pointer) pointer = FreeSlot();
                if (pointer) Press(*pointer, touch);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (pointer) Move(*pointer, touch);
                break;
            case TouchPhase::Ended:
                if (pointer) {
                    // The lift may be at a new position; this last movement can still start a drag
                    // and so cancel the click.
                    Move(*pointer, touch);
                    Release(*pointer, touch, false);
                }
                break;
            case TouchPhase::Canceled:
                if (pointer) Release(*pointer, touch, true);
                break;
        }
    }
}

Graphic* PointerDispatcher::Raycast(Vector2 screenPoint) const {
    // Runs from the last registered canvas to the first and stops at the first hit.
    const auto& canvases = world.Get<CanvasRegistry>().All();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (!(*canvas)->IsRoot()) continue;
        if (Graphic* hit = (*canvas)->Raycast(screenPoint)) return hit;
    }
    return nullptr;
}

PointerReceiver* PointerDispatcher::PressReceiverAt(Vector2 screenPoint) const {
    return FindReceiver(Raycast(screenPoint), TakesPresses);
}

// One receiver can hold both roles, so each is tested. The slot stays down, and the finger's
// remaining touches find it without reaching the receiver.
void PointerDispatcher::Forget(const PointerReceiver& receiver) {
    for (Pointer& pointer : pointers) {
        if (pointer.press == &receiver) pointer.press = nullptr;
        if (pointer.drag == &receiver) pointer.drag = nullptr;
    }
}

PointerDispatcher::Pointer* PointerDispatcher::Find(int fingerId) {
    for (Pointer& pointer : pointers)
        if (pointer.down && pointer.fingerId == fingerId) return &pointer;
    return nullptr;
}

PointerDispatcher::Pointer* PointerDispatcher::FreeSlot() {
    for (Pointer& pointer : pointers)
        if (!pointer.down) return &pointer;
    return nullptr;
}

PointerEvent PointerDispatcher::EventFor(const Pointer& pointer, Vector2 position) const {
    return {.fingerId = pointer.fingerId,
            .position = position,
            .delta = position - pointer.lastPosition,
            .pressPosition = pointer.pressPosition};
}

PointerReceiver* PointerDispatcher::Hold(PointerReceiver* receiver) {
    if (receiver) receiver->heldBy = this;
    return receiver;
}

void PointerDispatcher::Press(Pointer& pointer, const Touch& touch) {
    const Graphic* hit = Raycast(touch.position);
    // Both receivers are chosen here once and kept for the whole touch, wherever the finger goes.
    pointer = {.fingerId = touch.fingerId,
               .down = true,
               .dragging = false,
               .eligibleForClick = false,
               .press = Hold(FindReceiver(hit, TakesPresses)),
               .drag = Hold(FindReceiver(hit, TakesDrags)),
               .pressPosition = touch.position,
               .lastPosition = touch.position};
    pointer.eligibleForClick = pointer.press != nullptr;
    // Called last, when the slot is complete: if the callback destroys the receiver, Forget can
    // clear it.
    if (pointer.press) pointer.press->OnPointerDown(EventFor(pointer, touch.position));
}

void PointerDispatcher::Move(Pointer& pointer, const Touch& touch) {
    const PointerEvent event = EventFor(pointer, touch.position);
    if (event.delta == Vector2::Zero()) return;
    // The distance is measured from the press position, not summed over moves: with a threshold of
    // 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!pointer.dragging && Live(pointer.drag)) {
        // A receiver that takes both drags at once; a drag competing with someone else's press must be meant.
        const bool starts =
            pointer.drag == pointer.press || Vector2::Distance(touch.position, pointer.pressPosition) >= dragThreshold;
        if (starts) {
            // A different press receiver gets its up before the drag begins and is then dropped,
            // so Release sends it neither a second up nor a click.
            if (pointer.press != pointer.drag) {
                if (Live(pointer.press)) pointer.press->OnPointerUp(event);
                pointer.press = nullptr;
                pointer.eligibleForClick = false;
            }
            pointer.dragging = true;
            // Checked again because the up callback may have disabled or destroyed the drag
            // receiver. OnDrag follows below with the same event.
            if (Live(pointer.drag)) pointer.drag->OnBeginDrag(event);
        }
    }
    if (pointer.dragging && Live(pointer.drag)) pointer.drag->OnDrag(event);
    pointer.lastPosition = touch.position;
}

void PointerDispatcher::Release(Pointer& pointer, const Touch& touch, bool canceled) {
    const PointerEvent event = EventFor(pointer, touch.position);
    if (Live(pointer.press)) {
        pointer.press->OnPointerUp(event);
        // The up callback may have ended the receiver, hence the second check. The point is cast
        // again, and a different graphic still counts if it leads to the same receiver.
        if (!canceled && pointer.eligibleForClick && Live(pointer.press) &&
            PressReceiverAt(touch.position) == pointer.press) {
            pointer.press->OnPointerClick(event);
        }
    }
    if (pointer.dragging && Live(pointer.drag)) pointer.drag->OnEndDrag(event);
    // Emptied only after the last callback, so that Forget can still clear the pointers in
    // between.
    pointer = {};
}

}  // namespace engine
