#pragma once

#include <functional>

namespace engine {

// The browser's frames. A page may not loop: it hands the browser a callback, which the browser calls once for
// each frame it shows (its animation frames, at the display's rate, paused while the page is hidden). Nor may
// it sleep: a run with nothing to do rests instead, asking the browser for no frames at all, so that a toy left
// alone costs a phone's battery nothing; whatever the page hears of (a touch, a key, the GL context, work
// posted, the layout or the pixel ratio changing) or the time the run asked for wakes it for the next frame.
class BrowserFrames {
public:
    // Called with the clock's seconds since the previous browser frame; returns false to have no more frames.
    using Frame = std::function<bool(float seconds)>;
    // Called with the seconds a rest has passed so far, which pass without a frame: as the rest ends, and
    // whenever CatchUp asks.
    using Rested = std::function<void(float seconds)>;

    // Returns at once; from the browser's next frame on, each of its frames calls `frame` until it returns
    // false. The callbacks are kept, with what they hold, until then: the page runs on after main has returned.
    static void Start(Frame frame, Rested rested);
    // Asks for no browser frames until Wake or until the seconds are out (infinity: until Wake).
    static void Rest(double seconds);
    // Ends a rest: the next browser frame calls the run's frame.
    static void Wake();
    // During a rest, passes the time rested so far, so that what reads the game's time between frames reads it
    // as it is.
    static void CatchUp();
};

}  // namespace engine
