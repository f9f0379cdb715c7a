/*
 * Checks how a world turns raw frame lengths into scaled frame time, fixed steps, elapsed time and
 * a frame count. A component that records its own fixed steps shows how many ran and what
 * DeltaTime returned inside them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

class FixedCounter : public engine::Component {
public:
    int steps = 0;
    std::vector<float> fixedDeltas;

protected:
    void FixedUpdate() override {
        ++steps;
        fixedDeltas.push_back(GetTime().DeltaTime());
    }
};

TEST(Time, FrameTimeIsCappedBeforeScaling) {
    struct Case {
        float frame;
        float scale;
        float expected;
    };
    // A 1 s frame at scale 0.5 is cut to 1/3 s and then halved to 1/6; scaling first would give
    // 0.5 and, after the cap, 1/3.
    for (const Case c : {Case{0.1f, 1.0f, 0.1f}, Case{1.0f, 1.0f, 1.0f / 3.0f}, Case{1.0f, 0.5f, 1.0f / 6.0f},
                         Case{0.1f, 0.0f, 0.0f}}) {
        engine::World world;
        world.GetTime().SetTimeScale(c.scale);
        world.RunFrame(c.frame);
        EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), c.expected) << "frame " << c.frame << " scale " << c.scale;
        EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime(), c.frame);
    }
}

TEST(Time, FixedStepsKeepPaceWithFrameTime) {
    TestWorld test(0.05f);
    FixedCounter* counter = nullptr;
    test.Load([&](engine::World& world) { counter = &world.CreateGameObject("c").AddComponent<FixedCounter>(); });
    test.Step();  // the first frame starts the component; its fixed steps begin with the next frame
    counter->steps = 0;
    test.Step(10);
    // Ten frames of 0.05 s make 0.5 s, which holds 25 steps of 0.02 s.
    EXPECT_EQ(counter->steps, 25);
    for (const float delta : counter->fixedDeltas) EXPECT_FLOAT_EQ(delta, 0.02f);
    EXPECT_FLOAT_EQ(test.World().GetTime().DeltaTime(), 0.05f) << "outside a fixed step the frame time is back";
}

TEST(Time, ElapsedTimeAndFrameCountAdvance) {
    TestWorld test(0.25f);
    test.Step(8);
    EXPECT_EQ(test.World().GetTime().FrameCount(), 8);
    // Eight frames of 0.25 s lie below the cap and add up exactly in binary.
    EXPECT_DOUBLE_EQ(test.World().GetTime().GameTime(), 2.0);
}

}  // namespace
