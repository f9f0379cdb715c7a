#pragma once

#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/World.h"
#include "tests/support/LogCapture.h"

namespace squish::testing {

// A headless world stepped frame by frame at a fixed frame time, with touches and keys injected and the log
// captured. The harness every component test runs on.
class TestWorld {
public:
    explicit TestWorld(float frameTime = 1.0f / 60.0f);

    engine::World& World() { return world; }
    LogCapture& Log() { return log; }
    float FrameTime() const { return frameTime; }
    void SetFrameTime(float seconds) { frameTime = seconds; }

    // Builds a scene with the builder and activates it, as a scene load does.
    void Load(const engine::SceneBuilder& builder);

    void Step(int frames = 1);
    // Steps whole frames until at least this much game time has passed.
    void StepSeconds(float seconds);

    // Input for the next frame.
    void QueueTouch(int fingerId, engine::Vector2 pixels, engine::TouchPhase phase);
    void QueueKey(engine::KeyCode key);

private:
    LogCapture log;  // first, so the world's own teardown is captured too
    engine::World world;
    float frameTime;
};

}  // namespace squish::testing
