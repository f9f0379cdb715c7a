/*
 * Empties SDL's queue and passes each event to Handle, which sorts it by type. Presses, moves and
 * releases go to the touch tracker under a source that tells the mouse and each finger apart,
 * while keys and mouse positions are queued on the world's input directly. The tracker gets that
 * input once per pump, in Flush, after the queue is empty.
 */
#include "engine/backend/sdl/EventPump.h"

#include <SDL.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/scene/World.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

// Both ids are needed: a finger id tells fingers apart only within its own touch device.
TouchTracker::Source FingerSource(const SDL_TouchFingerEvent& finger) {
    return {static_cast<std::int64_t>(finger.touchId), static_cast<std::int64_t>(finger.fingerId)};
}

// Gives nothing for other keys, whose presses Handle then drops. Escape isn't listed because
// Handle tests for it first, together with the back key.
std::optional<KeyCode> KeyOf(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_s:
            return KeyCode::S;
        case SDLK_TAB:
            // SDL reports the same key symbol with or without Shift, so the modifier state
            // decides.
            return (key.mod & KMOD_SHIFT) ? KeyCode::BackTab : KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool EventPump::Pump(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, world);
    tracker.Flush(world.GetInput());
    return !closed;
}

void EventPump::WaitForEvent(double seconds) {
    // Rounded up, so a wait for timed work never ends a hair early and spins.
    const double milliseconds = std::ceil(seconds * 1000.0);
    // The comparison is negated so that NaN, like infinity, waits forever. So does a wait too long
    // for an int of milliseconds, where the cast would be undefined. A wait of 0.0165 seconds
    // becomes 17 ms.
    const bool forever = !(milliseconds < static_cast<double>(std::numeric_limits<int>::max()));
    SDL_WaitEventTimeout(nullptr, forever ? -1 : static_cast<int>(milliseconds));
}

void EventPump::WakeUp() {
    SDL_Event event{};
    // Handle has no case for this type, so the next pump discards it; its arrival alone ends the
    // wait. SDL copies the event into its queue, so a local is enough.
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void EventPump::Handle(const SDL_Event& event, World& world) {
    Input& input = world.GetInput();
    switch (event.type) {
        case SDL_QUIT:
            closed = true;
            world.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            // A finger held while the window goes away is never released here; end it as the phones do.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                tracker.CancelAll();
            }
            // Losing focus alone cancels touches but doesn't count as background, since the window
            // may still be in view.
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                world.Get<Application>().SetInBackground(true);
            if (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
                world.Get<Application>().SetInBackground(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            world.Get<Application>().SetInBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.Get<Application>().SetInBackground(false);
            break;
        case SDL_KEYDOWN:
            // SDL repeats the event while a key is held; only the first press is passed on.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                input.QueueKeyDown(KeyCode::Escape);
            } else if (const std::optional<KeyCode> key = KeyOf(event.key.keysym)) {
                input.QueueKeyDown(*key);
            }
            break;
        // Mouse events that SDL makes up from touches are left out: the touches themselves come too.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const Vector2 at = space.FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                tracker.Press(TouchTracker::Mouse, at);
            } else {
                tracker.Release(TouchTracker::Mouse, at);
            }
            input.QueuePointer(at);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 at = space.FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            tracker.Move(TouchTracker::Mouse, at);
            input.QueuePointer(at);
            break;
        }
        // Likewise touches that SDL makes up from the mouse.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const Vector2 at = FromNormalized(event.tfinger.x, event.tfinger.y);
            const TouchTracker::Source source = FingerSource(event.tfinger);
            if (event.type == SDL_FINGERDOWN) {
                tracker.Press(source, at, event.tfinger.pressure);
            } else if (event.type == SDL_FINGERMOTION) {
                tracker.Move(source, at, event.tfinger.pressure);
            } else {
                tracker.Release(source, at);
            }
            break;
        }
        default:
            break;
    }
}

Vector2 EventPump::FromNormalized(float x, float y) const {
    // SDL gives finger positions as fractions of the window measured from the top left, so y is
    // flipped. With 800 by 600 pixels, (0.25, 0.25) becomes (200, 450).
    return {x * static_cast<float>(space.pixelWidth), (1.0f - y) * static_cast<float>(space.pixelHeight)};
}

}  // namespace engine
