#pragma once

#include <atomic>
#include <cstddef>

namespace engine {

// A per-world service (physics scene, audio mixer, user interface, application services) created the first
// time something asks the world for it, and destroyed with the world.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Called at the end of every frame, after everything the frame's callbacks changed.
    virtual void EndOfFrame() {}

    template <typename T>
    static std::size_t IdOf() {
        static const std::size_t id = nextId.fetch_add(1);
        return id;
    }

private:
    static inline std::atomic<std::size_t> nextId{0};
};

}  // namespace engine
