/*
 * Drives the world by hand: a scene is registered and loaded at once, and time moves only when a
 * test steps frames.
 */
#include "tests/support/TestWorld.h"

namespace squish::testing {

TestWorld::TestWorld(float frameTime) : frameTime(frameTime) {}

void TestWorld::Load(const engine::SceneBuilder& builder) {
    world.RegisterScene("test", builder);
    world.LoadSceneNow("test");
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(frameTime);
}

void TestWorld::StepSeconds(float seconds) {
    // The slack absorbs rounding in the summed frame times: with an end of 0.5 s, a clock at
    // 0.4999995 counts as there and no extra frame runs.
    const double end = world.GetTime().GameTime() + seconds - 1e-6;
    while (world.GetTime().GameTime() < end) world.RunFrame(frameTime);
}

void TestWorld::QueueTouch(int fingerId, engine::Vector2 pixels, engine::TouchPhase phase) {
    world.GetInput().QueueTouch({.fingerId = fingerId, .position = pixels, .deltaPosition = {}, .phase = phase});
}

void TestWorld::QueueKey(engine::KeyCode key) { world.GetInput().QueueKeyDown(key); }

}  // namespace squish::testing
