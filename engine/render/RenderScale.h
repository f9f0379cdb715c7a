#pragma once

#include <array>

#include "engine/scene/Subsystem.h"

namespace engine {

class World;

// The fraction of the drawing buffer's resolution the 3D scene is drawn at; the interface is always drawn at
// full resolution over it. A display shows the frames a device can draw: when they come slower than the
// application's frame rate (the display's 60 a second when it sets none), the scene steps down to fewer pixels;
// when they come in time for a good while, it steps up again. A step up that makes the frames slow again is
// taken back, and the next try waits twice as long, so a device on the edge of a step doesn't swing between two.
//
// It follows the clock's lengths of the frames a window or a page shows, never the game's time: a headless run
// (its frames drawn only for screenshots and exports, as fast as the machine goes) tells it nothing and draws
// at full resolution, so what it saves is the same on every machine; nothing of the game's state depends on it.
class RenderScale : public Subsystem {
public:
    // Linear fractions, full first: the scene's pixels go down by about a quarter a step, to a quarter at the last.
    static constexpr std::array<float, 5> Steps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    // A frame this much longer than the frame rate's is slow...
    static constexpr float SlowFactor = 1.3f;
    // ...and one no longer than this is in time (a display's own frames come a little early or late).
    static constexpr float InTimeFactor = 1.1f;
    // Among this many frames since the last step, this many slow ones make a step down: a single hitch (a page
    // shown again, a collection) doesn't.
    static constexpr int Window = 6;
    static constexpr int SlowInWindow = 5;
    // In-time frames in a row that make a step up, at first; each step up taken back doubles it, up to a limit.
    static constexpr int InTimeRun = 90;
    static constexpr int InTimeRunLimit = InTimeRun * 16;

    explicit RenderScale(World& world);

    // One shown frame's length by the clock, in seconds (a window's waits for input left out).
    void Observe(float frameSeconds);
    float Scale() const { return Steps[step]; }
    std::size_t Step() const { return step; }

private:
    float FrameTarget() const;
    void StepTo(std::size_t next, bool up);

    World& world;
    std::size_t step = 0;
    std::array<bool, Window> slowFrames{};
    int framesSinceStep = 0;
    int inTimeRun = 0;
    int inTimeRunNeeded = InTimeRun;
    // After a step up, until it has lasted as long as the wait before it: a try, which a slow window takes back.
    bool trying = false;
};

}  // namespace engine
