#pragma once

#include "engine/backend/PointerSpace.h"
#include "engine/backend/TouchTracker.h"

union SDL_Event;

namespace engine {

class World;

// Delivers SDL's events to a world: fingers and the left mouse button become touches (see TouchTracker),
// positions in pixels with the origin at the bottom left; Escape (and a phone's back key) and S become key
// presses; closing the window asks the world to quit; a window minimized or hidden (or a phone app switched away)
// puts the application in the background until it shows again. Everything lands in the world's input queue, current
// from the next frame on.
class EventPump {
public:
    void SetSpace(const PointerSpace& value) { space = value; }

    // Drains SDL's event queue; false once the window was closed.
    bool Pump(World& world);
    // Sleeps until an event arrives (input, the window, work posted to the main thread) or the time runs out,
    // leaving the event for the next pump. Infinite seconds wait for an event alone.
    static void WaitForEvent(double seconds);
    // Makes a waiting WaitForEvent return; safe from any thread.
    static void WakeUp();

private:
    void Handle(const SDL_Event& event, World& world);
    Vector2 FromNormalized(float x, float y) const;

    PointerSpace space;
    TouchTracker tracker;
    bool closed = false;
};

}  // namespace engine
