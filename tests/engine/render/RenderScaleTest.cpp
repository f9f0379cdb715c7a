/*
 * Feeds made-up frame times to a render scale and checks which step it settles on, step 0 being
 * the full scale. Runs of frames are written in units of 1/60 s and turned into seconds as they
 * are observed one by one. Slow frames move the step down within a few frames, while moving up
 * takes a long unbroken run in time, and longer still after a failed try. The order of the runs
 * therefore matters, and state carries over between feeds to the same scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderScale.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::RenderScale;

constexpr float DisplayFrame = 1.0f / 60.0f;

// A run of frames of one length, in display frames (1/60 s).
struct Frames {
    int count;
    // A multiple of DisplayFrame: 2.0 is a frame of 1/30 s.
    float length;
};

std::string Describe(const std::vector<Frames>& runs) {
    std::string text;
    for (const Frames& run : runs) text += std::to_string(run.count) + " x " + std::to_string(run.length) + " ";
    return text;
}

void Feed(RenderScale& scale, const std::vector<Frames>& runs) {
    for (const Frames& run : runs)
        for (int i = 0; i < run.count; ++i) scale.Observe(run.length * DisplayFrame);
}

struct StepCase {
    const char* what;
    std::vector<Frames> frames;
    // The index into RenderScale::Steps expected once all the frames are observed.
    std::size_t step;
};

TEST(RenderScale, SlowFramesStepTheSceneDownAndFramesInTimeBringItBack) {
    // Windows are six frames long and need five slow ones for a step down. A length of 2.0 counts
    // as slow, 1.0 as in time, and 1.2 as neither, though it still breaks a run in time.
    const StepCase cases[] = {
        {"frames in time keep it full", {{1000, 1.0f}}, 0},
        {"a window of slow frames is a step down", {{6, 2.0f}}, 1},
        {"five slow frames of six are too", {{1, 1.0f}, {5, 2.0f}}, 1},
        {"four of six are a hitch", {{4, 2.0f}, {2, 1.0f}, {4, 2.0f}, {2, 1.0f}}, 0},
        {"one very long frame is a hitch (a page shown again)", {{100, 1.0f}, {1, 600.0f}, {100, 1.0f}}, 0},
        {"each window of slow frames is a step", {{12, 2.0f}}, 2},
        {"no lower than the last step", {{600, 10.0f}}, RenderScale::Steps.size() - 1},
        {"frames just late are neither slow nor in time", {{6, 2.0f}, {1000, 1.2f}}, 1},
        {"frames in time for a while step it up", {{12, 2.0f}, {RenderScale::InTimeRun, 1.0f}}, 1},
        {"but not sooner", {{12, 2.0f}, {RenderScale::InTimeRun - 1, 1.0f}}, 2},
        {"the run in time must be unbroken",
         {{6, 2.0f}, {RenderScale::InTimeRun - 1, 1.0f}, {1, 1.2f}, {RenderScale::InTimeRun - 1, 1.0f}},
         1},
        {"all the way up", {{600, 10.0f}, {RenderScale::InTimeRun * 4, 0.9f}}, 0},
    };
    for (const StepCase& c : cases) {
        // A new scale for each case, so no half-filled window or run in time leaks into the next.
        engine::World world;
        RenderScale scale(world);
        Feed(scale, c.frames);
        EXPECT_EQ(scale.Step(), c.step) << c.what << ": " << Describe(c.frames);
        EXPECT_EQ(scale.Scale(), RenderScale::Steps[c.step]) << c.what;
    }
}

// A device whose frames are in time at one step and slow at the one above doesn't swing between them: each try
// taken back doubles the wait before the next, and a try that stands brings the wait back to the first.
TEST(RenderScale, AStepUpTakenBackWaitsTwiceAsLongBeforeTheNextTry) {
    engine::World world;
    RenderScale scale(world);
    const int wait = RenderScale::InTimeRun;
    // One slow window goes down to step 1, then the first wait brings it back to 0.
    Feed(scale, {{6, 2.0f}, {wait, 1.0f}});
    ASSERT_EQ(scale.Step(), 0u) << "the first try";
    Feed(scale, {{6, 2.0f}});
    ASSERT_EQ(scale.Step(), 1u) << "taken back";
    // One frame short of the doubled wait; the single frame fed next completes it.
    Feed(scale, {{2 * wait - 1, 1.0f}});
    EXPECT_EQ(scale.Step(), 1u) << "the second try waits twice as long";
    Feed(scale, {{1, 1.0f}});
    ASSERT_EQ(scale.Step(), 0u);
    Feed(scale, {{6, 2.0f}, {4 * wait - 1, 1.0f}});
    EXPECT_EQ(scale.Step(), 1u) << "the third four times";
    Feed(scale, {{1, 1.0f}});
    ASSERT_EQ(scale.Step(), 0u);

    // Staying in time at step 0 for this long makes the last try stand, so the slow window after
    // it counts as new load and not as a try taken back.
    Feed(scale, {{4 * wait, 1.0f}, {6, 2.0f}});
    ASSERT_EQ(scale.Step(), 1u) << "the load grew after the try stood";
    Feed(scale, {{wait, 1.0f}});
    EXPECT_EQ(scale.Step(), 0u) << "the wait is the first one again";
}

TEST(RenderScale, TheWaitBeforeATryIsLimited) {
    engine::World world;
    RenderScale scale(world);
    // Each round ends in a slow window, which leaves the scale at step 1. Ten rounds give the wait
    // many chances to double, yet a run of InTimeRunLimit frames must still be enough for a try.
    for (int i = 0; i < 10; ++i) Feed(scale, {{RenderScale::InTimeRunLimit, 1.0f}, {6, 2.0f}});
    ASSERT_EQ(scale.Step(), 1u);
    Feed(scale, {{RenderScale::InTimeRunLimit, 1.0f}});
    EXPECT_EQ(scale.Step(), 0u);
}

TEST(RenderScale, FramesAreJudgedAgainstTheApplicationsFrameRate) {
    engine::World world;
    world.Get<engine::Application>().SetTargetFrameRate(30);
    RenderScale scale(world);
    Feed(scale, {{100, 2.0f}});
    EXPECT_EQ(scale.Step(), 0u) << "1/30 s frames are in time at 30 a second";
    // 3.0 is 1/20 s, one and a half times the 1/30 s frame asked for, so six of them fill a slow
    // window.
    Feed(scale, {{6, 3.0f}});
    EXPECT_EQ(scale.Step(), 1u);
}

TEST(RenderScale, ObservingAFrameAllocatesNothing) {
    engine::World world;
    RenderScale scale(world);
    // Built before the counting starts, since the vector itself allocates.
    const std::vector<Frames> downAndUp{{600, 10.0f}, {RenderScale::InTimeRun * 8, 1.0f}};
    // One frame ahead of the count keeps any first-use allocation out of it.
    scale.Observe(DisplayFrame);
    squish::testing::AllocationScope allocations;
    Feed(scale, downAndUp);
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
