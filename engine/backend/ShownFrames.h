#pragma once

#include <functional>
#include <optional>

namespace engine {

class Backend;
class World;

// Calls the frames of a run shown in a window or a page, as the platform lets it. The desktop calls them in a
// loop and returns once the run is over. A page may not loop: the browser calls them from its own frames after
// Run has returned, keeping the callbacks, and what they hold, until the run is over.
class ShownFrames {
public:
    struct Callbacks {
        // One frame, given the seconds since the one before; false once the run is over.
        std::function<bool(float elapsed)> frame;
        // After a frame: how long the run may rest with nothing to do (infinity: until input), or none.
        std::function<std::optional<double>()> rest;
        // Once, after the last frame.
        std::function<void()> over;
    };

    // The time rested passes in the world without a frame.
    static void Run(Backend& backend, World& world, Callbacks callbacks);
    // Whether a run may go without a window, frames as fast as they come: not in a page, which the browser
    // shows and paces.
    static bool HeadlessRunsAvailable();
};

}  // namespace engine
