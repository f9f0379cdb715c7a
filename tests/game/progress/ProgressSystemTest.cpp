/*
 * Checks how squishing time becomes a level and a bar, and when both are stored. Start writes what
 * an earlier run saved, builds the system with a recording view and steps one frame; tests then
 * add time with OnAction and compare the view's calls, the level events and the store. A change of
 * level starts a hold during which added time is dropped, so tests that go on squishing wait it
 * out first. Times and steps are mostly exact in binary, which allows plain equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/services/Application.h"
#include "engine/services/BuildInfo.h"
#include "game/core/GameDataRepository.h"
#include "game/progress/ProgressSystem.h"
#include "tests/game/progress/ProgressFixtures.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimationCurve;
using squish::testing::LevelEvents;
using squish::testing::RecordingProgressView;
using Strings = std::vector<std::string>;
using ProgressData = GameDataRepository<ProgressSystemValues>;

// Eight levels over 64 seconds along a straight line: every 8 seconds is a level, in exact binary fractions.
ProgressSystemConfig LinearConfig() {
    // For example 20 s is 20 / 64 = 0.3125 of the curve, and times 8 levels that is 2.5: level 2
    // with the bar half full.
    return {.maxLevel = 8, .maxTime = 64, .progressSpeed = AnimationCurve::Linear(0, 0, 1, 1)};
}

struct ProgressScene {
    squish::testing::ScopedPreferences preferences;
    squish::testing::TestWorld test{0.25f};
    ProgressSystem* system = nullptr;
    RecordingProgressView* view = nullptr;

    // Stores what an earlier run saved, then builds and starts the scene.
    void Start(ProgressSystemConfig config, int storedLevel = -1, float storedTime = -1.0f, bool drop = false) {
        // A negative argument means that the key is not stored, which is how a fresh install is
        // set up. A negative time can't be passed this way, so a test that needs one saves it
        // itself.
        if (storedLevel >= 0) ProgressData::SaveInt(ProgressSystemValues::CurrentLevel, storedLevel);
        if (storedTime >= 0.0f) ProgressData::SaveFloat(ProgressSystemValues::CurrentProgress, storedTime);
        test.Load([&](engine::World& world) {
            auto& viewObject = world.CreateGameObject("progressView");
            view = &viewObject.AddComponent<RecordingProgressView>();
            system = &world.CreateGameObject("progress").AddComponent<ProgressSystem>();
            system->config = std::move(config);
            // The system is given the view's object, while the pointer kept above lets a test read
            // the recorded calls.
            system->View = &viewObject;
            system->shouldDropLevelOnStart = drop;
        });
        test.Step();
    }
};

TEST(ProgressSystem, FormulaInSinglePrecision) {
    struct Case {
        std::string what;
        AnimationCurve curve;
        float storedTime;
        int level;
        float progress;
    };
    // The value is the curve at time / 64, times 8. The level rounds it down, but the progress
    // keeps its sign: -0.03125 * 8 is -0.25, giving level -1 and progress -0.25. Beyond the
    // maximum, 100 / 64 * 8 is 12.5, which gives level 12 although maxLevel is 8.
    const Case cases[] = {
        {"an exact integer", AnimationCurve::Linear(0, 0, 1, 1), 16.0f, 2, 0.0f},
        {"between levels", AnimationCurve::Linear(0, 0, 1, 1), 20.0f, 2, 0.5f},
        {"a negative value", AnimationCurve::Linear(0, -0.03125f, 1, 1), 0.0f, -1, -0.25f},
        {"past the curve's end, uncapped", AnimationCurve::Linear(0, 0, 2, 2), 100.0f, 12, 0.5f},
    };
    for (const Case& c : cases) {
        ProgressScene scene;
        // The stored level 1 differs from each expected level, so the level read back must have
        // been computed.
        scene.Start({.maxLevel = 8, .maxTime = 64, .progressSpeed = c.curve}, 1, c.storedTime);
        EXPECT_EQ(scene.system->CurrentLevel(), c.level) << c.what;
        EXPECT_FLOAT_EQ(scene.system->CurrentProgress(), c.progress) << c.what;
    }
}

TEST(ProgressSystem, FreshInstallShowsOneThenCountsTheFirstLevelZeroAsAChange) {
    LevelEvents events;
    ProgressScene scene;
    scene.Start(LinearConfig());
    // With no stored level the view first shows 1. No time gives level 0, which counts as a
    // change, so the event, the effect and the hold follow.
    EXPECT_EQ(scene.view->calls, (Strings{"level 1", "level 0", "effect 0"}));
    EXPECT_EQ(events.levels, (std::vector<int>{0}));
    EXPECT_TRUE(scene.system->IsAnimatingProgressBar());
    // A zero read back could also come from a missing key, so the keys themselves are checked as
    // well.
    EXPECT_TRUE(scene.preferences.Store().HasKey("CurrentLevel"));
    EXPECT_EQ(ProgressData::GetInt(ProgressSystemValues::CurrentLevel), 0);
    EXPECT_TRUE(scene.preferences.Store().HasKey("CurrentProgress"));
    EXPECT_EQ(ProgressData::GetFloat(ProgressSystemValues::CurrentProgress), 0.0f);
}

TEST(ProgressSystem, AStoredLevelThatMatchesStartsWithoutAChange) {
    LevelEvents events;
    ProgressScene scene;
    scene.Start(LinearConfig(), 2, 20.0f);
    // 20 s gives 2.5, which agrees with the stored level 2, so the bar is set at once and no hold
    // begins.
    EXPECT_EQ(scene.view->calls, (Strings{"level 2", "progress 0.5"}));
    EXPECT_TRUE(events.levels.empty());
    EXPECT_FALSE(scene.system->IsAnimatingProgressBar());
}

TEST(ProgressSystem, ALevelChangeHoldsTheBarDropsTimeAndThenJumpsToTheStoredProgress) {
    LevelEvents events;
    ProgressScene scene;
    // 23 s is level 2 and seven eighths, so two more seconds cross into level 3.
    scene.Start(LinearConfig(), 2, 23.0f);
    scene.view->calls.clear();
    scene.system->OnAction(2.0f);  // 25 s: level 3 and an eighth
    EXPECT_EQ(scene.view->calls, (Strings{"level 3", "effect 0"})) << "the bar keeps its old fill";
    EXPECT_EQ(events.levels, (std::vector<int>{3}));
    EXPECT_EQ(ProgressData::GetInt(ProgressSystemValues::CurrentLevel), 3);
    EXPECT_EQ(ProgressData::GetFloat(ProgressSystemValues::CurrentProgress), 25.0f) << "seconds, not a fraction";

    scene.view->calls.clear();
    // Three frames of 0.25 s stay within the hold, and the three seconds handed to OnAction
    // meanwhile are lost rather than queued.
    for (int frame = 0; frame < 3; ++frame) {
        scene.system->OnAction(1.0f);
        scene.test.Step();
    }
    EXPECT_EQ(scene.system->ProgressTime(), 25.0f) << "squishing during the hold adds nothing";
    EXPECT_TRUE(scene.view->calls.empty());
    // By 1.25 s after the change the hold is over, and the bar goes to the eighth that 25 s stands
    // for.
    scene.test.StepSeconds(0.5f);
    EXPECT_FALSE(scene.system->IsAnimatingProgressBar());
    EXPECT_EQ(scene.view->calls, (Strings{"progress 0.125"}));
    scene.system->OnAction(1.0f);
    EXPECT_EQ(scene.system->ProgressTime(), 26.0f);
}

TEST(ProgressSystem, AFallingCurveLowersTheLevelAsAChange) {
    LevelEvents events;
    ProgressScene scene;
    // Up to level 4 at 32 s, then back down to level 2 at 64 s.
    scene.Start({.maxLevel = 8,
                 .maxTime = 64,
                 .progressSpeed = AnimationCurve({{0, 0, 1, 1}, {0.5f, 0.5f, -0.5f, -0.5f}, {1, 0.25f, -0.5f, -0.5f}})},
                4, 32.0f);
    scene.view->calls.clear();
    // Both times fall on keys of the curve, so 0.5 * 8 and 0.25 * 8 give levels 4 and 2 whatever
    // the shape between them. The fall gets the same event, effect, hold and save as a rise.
    scene.system->OnAction(32.0f);
    EXPECT_EQ(scene.system->CurrentLevel(), 2);
    EXPECT_EQ(events.levels, (std::vector<int>{2}));
    EXPECT_EQ(scene.view->calls, (Strings{"level 2", "effect 0"}));
    EXPECT_TRUE(scene.system->IsAnimatingProgressBar());
    EXPECT_EQ(ProgressData::GetInt(ProgressSystemValues::CurrentLevel), 2);
}

TEST(ProgressSystem, DroppingTheLevelOnStartIsForDevelopmentBuildsOnlyAndSavesNothing) {
    for (bool development : {true, false}) {
        ProgressScene scene;
        // Set before Start, because the drop is decided as the system starts.
        scene.test.World().Get<engine::BuildInfo>().SetDevelopmentBuild(development);
        scene.Start(LinearConfig(), 3, 30.0f, /*drop=*/true);
        // The flag alone isn't enough: the drop also has to be compiled into this build, so the
        // expectation follows both.
        const bool drops = development && engine::BuildInfo::DevelopmentBuildCompiledIn();
        EXPECT_EQ(scene.system->ProgressTime(), drops ? 0.0f : 30.0f) << development;
        // Dropped to level 1 with no time, the first evaluation computes level 0: that change is what is saved.
        EXPECT_EQ(ProgressData::GetInt(ProgressSystemValues::CurrentLevel), drops ? 0 : 3) << development;
        EXPECT_EQ(ProgressData::GetFloat(ProgressSystemValues::CurrentProgress), drops ? 0.0f : 30.0f) << development;
    }
}

TEST(ProgressSystem, StoredTimeOutOfReachIsRepairedOnceAndSquishingCountsAgain) {
    const struct {
        const char* name;
        float stored;
        float repaired;
        int levelAfterSquishing;
    } cases[] = {
        // A stored 1e308 reads as an infinite float; past the curve's end (64 s here) nothing changes.
        {"infinite", std::numeric_limits<float>::infinity(), 64.0f, 8},
        {"hugely negative", -1e30f, 0.0f, 1},
        {"negative", -5.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressScene scene;
        // Saved directly, because Start takes a negative time to mean that none is stored.
        ProgressData::SaveFloat(ProgressSystemValues::CurrentProgress, c.stored);
        scene.Start(LinearConfig(), 1);
        // The repaired time differs from the stored level 1 in each case, 64 s being level 8 and 0
        // s level 0, so each start begins with a hold.
        EXPECT_EQ(scene.system->ProgressTime(), c.repaired);
        EXPECT_EQ(scene.test.Log().Count("Stored CurrentProgress"), 1)
            << ::testing::PrintToString(scene.test.Log().Messages(engine::LogLevel::Warning));
        scene.test.StepSeconds(2.0f);  // the hold after the change of level at start
        // From 0 s this reaches 9 / 64 * 8 = 1.125, so level 1. From 64 s it goes past the curve's
        // end, where the level stays at 8.
        scene.system->OnAction(9.0f);
        EXPECT_EQ(scene.system->CurrentLevel(), c.levelAfterSquishing);
        EXPECT_TRUE(std::isfinite(ProgressData::GetFloat(ProgressSystemValues::CurrentProgress)));
    }
}

// One level over a long time, from level 1 at the start: no change of level saves anything meanwhile. Saved
// more often than by default, as a page is.
ProgressSystemConfig SlowConfig() {
    // The curve runs from 1 to 2 over 1000 s, so 10 s gives 1.01: level 1, and far from the next.
    return {.maxLevel = 1, .maxTime = 1000, .progressSpeed = AnimationCurve::Linear(0, 1, 1, 2), .saveInterval = 2.0f};
}

TEST(ProgressSystem, SquishingTimeIsSavedEveryFewSecondsInTheBackgroundAndWhenTheRunEnds) {
    ProgressScene scene;
    scene.Start(SlowConfig(), 1, 10.0f);
    // Reads the store and not the system, whose time runs ahead of it between saves.
    const auto stored = [] { return ProgressData::GetFloat(ProgressSystemValues::CurrentProgress); };
    // A quarter of the interval is exact in binary, so the sums below are too.
    const float interval = scene.system->config.saveInterval;
    const float step = interval / 4.0f;
    // Three steps of 0.5 s make 1.5 s, short of the 2 s interval; the fourth completes it and 12 s
    // are stored.
    for (int i = 0; i < 3; ++i) scene.system->OnAction(step);
    EXPECT_EQ(stored(), 10.0f) << "not every frame";
    scene.system->OnAction(step);
    const float saved = 10.0f + interval;
    EXPECT_EQ(stored(), saved) << "after " << interval << " s of squishing";

    // Half a second is too little for the next regular save, so a stored 12.5 s can only come from
    // going to the background.
    scene.system->OnAction(step);
    auto& application = scene.test.World().Get<engine::Application>();
    application.SetInBackground(true);
    EXPECT_EQ(stored(), saved + step) << "going to the background";
    application.SetInBackground(false);

    scene.system->OnAction(step);
    // Loading an empty scene ends the old one and so its system. After this scene.system must not
    // be used, and the checks read the store.
    scene.test.Load([](engine::World&) {});
    EXPECT_EQ(stored(), saved + 2.0f * step) << "the run ending with its scene";
    EXPECT_EQ(ProgressData::GetInt(ProgressSystemValues::CurrentLevel), 1);
}

TEST(ProgressSystem, ARunThatSquishedNothingLeavesTheStoredTimeAlone) {
    ProgressScene scene;
    scene.test.World().Get<engine::BuildInfo>().SetDevelopmentBuild(true);
    // Where the drop is compiled in, the time in memory is 0 while the store holds 10 s. The curve
    // starts at 1, so the level stays 1 and no change of level saves the zero.
    scene.Start(SlowConfig(), 1, 10.0f, /*drop=*/true);
    // Going to the background and ending the scene both save squished time, so the two are tried
    // here with none to save.
    scene.test.World().Get<engine::Application>().SetInBackground(true);
    scene.test.Load([](engine::World&) {});
    EXPECT_EQ(ProgressData::GetFloat(ProgressSystemValues::CurrentProgress), 10.0f);
}

}  // namespace
