#pragma once

#include <functional>

namespace engine {

// The browser's frames. A page may not loop: it hands the browser a callback, which the browser calls once for
// each frame it shows (its animation frames, at the display's rate, paused while the page is hidden). Nor may
// it sleep: a run with nothing to do rests instead, letting the browser's frames pass without a call, so that a
// toy left alone draws nothing and a phone's battery is spared; whatever the page hears of (a touch, a key, the
// GL context, work posted) or sees change (the layout) wakes it for the next frame.
class BrowserFrames {
public:
    // Called with the clock's seconds since the previous browser frame; returns false to have no more frames.
    using Frame = std::function<bool(float seconds)>;
    // Called instead at each browser frame of a rest, with the same seconds, which pass without a frame.
    using Rested = std::function<void(float seconds)>;

    // Returns at once; from the browser's next frame on, each of its frames calls `frame` (or `rested`) until
    // `frame` returns false. The callbacks are kept, with what they hold, until then: the page runs on after main
    // has returned.
    static void Start(Frame frame, Rested rested);
    // Lets the browser's frames pass without a call until Wake or until the seconds are out (infinity: until
    // Wake).
    static void Rest(double seconds);
    // Ends a rest: the next browser frame calls the run's frame.
    static void Wake();
    // Asked at each browser frame of a rest whether something changed that no event reports, which ends the
    // rest; null asks nothing.
    static void WatchWhileResting(bool (*changed)(void* context), void* context);
};

}  // namespace engine
