#include "engine/backend/ShownFrames.h"

#include <chrono>

#include "engine/backend/Backend.h"
#include "engine/scene/World.h"

namespace engine {

void ShownFrames::Run(Backend& backend, World& world, Callbacks callbacks) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool running = true;
    while (running) {
        const Clock::time_point now = Clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        running = callbacks.frame(elapsed);
        // Nothing changes until input or timed work comes: no frames are drawn meanwhile. The next frame is as
        // long as the one before the wait.
        const std::optional<double> rest = running ? callbacks.rest() : std::nullopt;
        if (!rest) continue;
        const Clock::time_point waitStart = Clock::now();
        backend.WaitForEvents(*rest);
        const Clock::duration waited = Clock::now() - waitStart;
        world.PassIdleTime(std::chrono::duration<float>(waited).count());
        last += waited;
    }
    callbacks.over();
}

bool ShownFrames::HeadlessRunsAvailable() { return true; }

}  // namespace engine
