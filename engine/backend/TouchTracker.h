#pragma once

#include <array>
#include <cstdint>

#include "engine/input/Input.h"
#include "engine/input/Touch.h"

namespace engine {

// Turns contacts reported one event at a time (touch-screen fingers, the mouse) into the engine's touches:
// one per finger per frame, with a finger id that stays the same from press to release and the phase of
// that frame. Ids are the lowest free ones, so the first finger down is 0. The mouse acts as finger 0
// and only while that id is free; an id is free again only in the frame after its release was reported, so a
// touch and the mouse never both drive finger 0 in one frame. A press and its release within one frame are
// reported as Began then, and Ended in the next frame. Positions are pixels, origin bottom left.
//
// A mouse reports a slow drag in fewer events than there are frames, so a frame without an event would read
// as a resting finger (and stutter the squish sound). While the button is down, the mouse's last movement is
// held: each frame without an event goes on at the pace of the last event, for as many frames as that event
// waited for, and then stays where it got to until the next one. The position runs ahead by less than one
// event's movement at most, and a drag at a steady pace is reported exactly.
//
// Pressure: many touch screens report a constant (SDL gives 1 for "unknown"), which would read as every finger
// pressing as hard as it can. A device's pressures therefore count only once it has reported one strictly
// between 0 and 1; until then, and for the mouse, touches carry the nominal pressure.
class TouchTracker {
public:
    // Where a contact comes from: a touch device and its finger, or the mouse.
    struct Source {
        std::int64_t device = 0;
        std::int64_t finger = 0;
        constexpr bool operator==(const Source&) const = default;
    };
    static constexpr Source Mouse{-1, -1};

    void Press(Source source, Vector2 position, float pressure = Touch::NominalPressure);
    void Move(Source source, Vector2 position, float pressure = Touch::NominalPressure);
    void Release(Source source, Vector2 position);
    // Every contact ends as canceled (the window lost the focus, the system took the touches).
    void CancelAll();
    bool IsPressed(Source source) const { return Find(source) != nullptr; }

    // Queues this frame's touches and starts the next frame.
    void Flush(Input& input);

private:
    struct Contact {
        Source source;
        Vector2 position;
        Vector2 reported;
        float pressure = Touch::NominalPressure;
        bool live = false;
        bool began = false;
        // Released (or canceled) since the last frame; the slot stays taken until that is reported.
        bool ending = false;
        TouchPhase endPhase = TouchPhase::Ended;
        // The mouse's hold: where its last event put it, its movement per frame since the one before, and
        // for how many frames that movement goes on.
        bool moved = false;
        Vector2 eventPosition;
        Vector2 heldStep;
        int holdFrames = 0;
        int framesSinceEvent = 0;
    };

    Contact* Find(Source source);
    const Contact* Find(Source source) const;
    template <typename Self>
    static auto* FindIn(Self& self, Source source);
    void End(Source source, Vector2 position, TouchPhase phase);
    static Vector2 HeldMousePosition(Contact& contact);
    // The pressure a touch carries for what its device reported.
    float Reading(Source source, float reported);

    std::array<Contact, Input::MaxTouches> contacts{};
    std::array<std::int64_t, 8> devicesWithPressure{};
    std::size_t devicesWithPressureCount = 0;
};

}  // namespace engine
