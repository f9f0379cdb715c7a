/*
 * Gives 200 objects a component that counts its update callbacks and runs an endless routine, then
 * asserts that 100 warmed-up frames make no counted allocation.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

class Busy : public engine::Component {
public:
    int updates = 0;
    int routineSteps = 0;

protected:
    void Start() override { StartRoutine(Forever()); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++updates; }
    void LateUpdate() override { ++updates; }

private:
    engine::Routine Forever() {
        // The endless loop does not block, since each co_await suspends it until the next frame.
        for (;;) {
            ++routineSteps;
            co_await engine::NextFrame();
        }
    }
};

TEST(SteadyFrame, AllocatesNothing) {
    squish::testing::TestWorld test;
    test.Load([](engine::World& world) {
        for (int i = 0; i < 200; ++i) world.CreateGameObject("busy").AddComponent<Busy>();
    });
    // One-time allocations, such as starting the routines, must happen before the scope begins
    // counting.
    test.Step(5);
    Busy* sample = test.World().Objects().front()->GetComponent<Busy>();
    const int stepsBefore = sample->routineSteps;
    const squish::testing::AllocationScope scope;
    test.Step(100);
    EXPECT_EQ(scope.Count(), 0u);
    // One resume per step; a world that had stopped running would also allocate nothing.
    EXPECT_EQ(sample->routineSteps - stepsBefore, 100);
}

}  // namespace
