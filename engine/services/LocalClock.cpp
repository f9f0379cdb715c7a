/*
 * Gives a date and time that starts at a set moment and advances in whole seconds with the world's
 * unscaled time.
 */
#include "engine/services/LocalClock.h"

#include <cmath>

#include "engine/scene/World.h"

namespace engine {

LocalClock::LocalClock(World& world) : world(world) { SetNow(LocalDateTime::SystemNow()); }

void LocalClock::SetNow(const LocalDateTime& now) {
    start = now;
    startUnscaledTime = world.GetTime().UnscaledTime();
}

LocalDateTime LocalClock::Now() const {
    const double elapsed = world.GetTime().UnscaledTime() - startUnscaledTime;
    // The tiny addend keeps floating-point error from losing a second: 2.9999999999 counts as 3,
    // while 2.9 still gives 2.
    return start.Plus(std::chrono::seconds(static_cast<long long>(std::floor(elapsed + 1e-9))));
}

}  // namespace engine
