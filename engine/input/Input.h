#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

// This frame's touches, key presses and pointer. A platform (the SDL backend, a script, a test) queues what
// happened; the frame loop makes it current at the start of the next frame, so every component of one frame
// sees the same input.
class Input {
public:
    static constexpr std::size_t MaxTouches = 16;

    Input();

    // Read side, for components.
    std::span<const Touch> Touches() const { return {current.data(), current.size()}; }
    int TouchCount() const { return static_cast<int>(current.size()); }
    bool GetKeyDown(KeyCode key) const { return keysDown[static_cast<int>(key)]; }
    // The pointer in screen pixels (bottom-left origin), the last place a finger or mouse was seen.
    Vector3 MousePosition() const { return {pointer.x, pointer.y, 0.0f}; }

    // The touches queued for the next frame so far (a recorder looks at what a press will reach before it lands).
    std::span<const Touch> PendingTouches() const { return {pending.data(), pending.size()}; }

    // Write side, for platforms. Touches beyond MaxTouches in one frame are dropped.
    void QueueTouch(const Touch& touch);
    void QueueKeyDown(KeyCode key);
    void QueuePointer(Vector2 position) { pendingPointer = position; }

    // Called by the frame loop.
    void BeginFrame();
    // Whether this frame or the next has touches or key presses: a finger held still counts, a pointer that only
    // moved does not.
    bool HasActivity() const;

private:
    std::vector<Touch> current;
    std::vector<Touch> pending;
    std::array<bool, KeyCodeCount> keysDown{};
    std::array<bool, KeyCodeCount> pendingKeysDown{};
    Vector2 pointer;
    Vector2 pendingPointer;
};

}  // namespace engine
