#pragma once

#include "engine/scene/Subsystem.h"
#include "engine/services/LocalDateTime.h"

namespace engine {

class World;

// The local wall clock that services read. It starts at a time a run may set (the system's local time
// otherwise) and advances with the world's unscaled time: a windowed run keeps pace with the real clock,
// a headless run with its frames, so its outputs never depend on how fast the machine is.
class LocalClock : public Subsystem {
public:
    explicit LocalClock(World& world);

    // The clock reads this time now.
    void SetNow(const LocalDateTime& now);
    LocalDateTime Now() const;

private:
    World& world;
    LocalDateTime start;
    double startUnscaledTime = 0.0;
};

}  // namespace engine
