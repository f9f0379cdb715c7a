/*
 * Keeps input in two halves: the Queue methods write the pending one, and BeginFrame turns it into
 * the current one that readers see.
 */
#include "engine/input/Input.h"

#include <algorithm>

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

bool Input::HasActivity() const {
    const auto any = [](const auto& keys) { return std::find(keys.begin(), keys.end(), true) != keys.end(); };
    return !current.empty() || !pending.empty() || any(keysDown) || any(pendingKeysDown);
}

void Input::BeginFrame() {
    // Swapping reuses both reserved buffers, so neither allocates; pendingPointer isn't cleared,
    // so the pointer holds its place without new events.
    current.swap(pending);
    pending.clear();
    keysDown = pendingKeysDown;
    pendingKeysDown = {};
    pointer = pendingPointer;
}

}  // namespace engine
