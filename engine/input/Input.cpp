#include "engine/input/Input.h"

namespace engine {

Input::Input() {
    current.reserve(MaxTouches);
    pending.reserve(MaxTouches);
}

void Input::QueueTouch(const Touch& touch) {
    if (pending.size() >= MaxTouches) return;
    pending.push_back(touch);
    pendingPointer = touch.position;
}

void Input::QueueKeyDown(KeyCode key) { pendingKeysDown[static_cast<int>(key)] = true; }

void Input::BeginFrame() {
    current.swap(pending);
    pending.clear();
    keysDown = pendingKeysDown;
    pendingKeysDown = {};
    pointer = pendingPointer;
}

}  // namespace engine
