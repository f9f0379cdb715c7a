#pragma once

#include <functional>

namespace engine {

// The browser's frames. A page may not loop: it hands the browser a callback, which the browser calls once for
// each frame it shows (its animation frames, at the display's rate, paused while the page is hidden).
class BrowserFrames {
public:
    // Called with the clock's seconds since the previous call (since Start for the first); returns false to
    // have no more frames.
    using Frame = std::function<bool(float seconds)>;

    // Returns at once; from the browser's next frame on, each of its frames calls `frame` until it returns
    // false. The callback is kept, with what it holds, until then: the page runs on after main has returned.
    static void Start(Frame frame);
};

}  // namespace engine
