/*
 * Plays the level celebration over a real soft slime and checks its words, its overlay and the
 * slime's movement. The scene builds the overlay and wires the celebration to the deformer and the
 * reduced motion setting. Tests then call Celebrate and step the world through Bounce, which
 * outlasts the celebration, so what they check afterwards is the state once it has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/LevelCelebration.h"
#include "game/settings/ReducedMotionSetting.h"
#include "tests/game/slime/SlimeScene.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

// The celebration with its overlay, its two lines of words and a soft slime with a body to bounce; no localization
// table, so the words are their keys.
struct CelebrationScene {
    // Built in this order and destroyed in reverse, so the preferences are in place before the
    // world and remain until it is gone.
    squish::testing::ScopedPreferences preferences;
    squish::testing::TestWorld test;
    squish::testing::SlimeScene slime;
    LevelCelebration* celebration = nullptr;
    ReducedMotionSetting* motion = nullptr;

    CelebrationScene() {
        test.Load([this](engine::World& world) {
            slime.Build(world);
            motion = &world.CreateGameObject("motion").AddComponent<ReducedMotionSetting>();
            engine::GameObject& overlay = world.CreateGameObjectWith<engine::RectTransform>("overlay");
            celebration = &overlay.AddComponent<LevelCelebration>();
            celebration->overlay = &overlay.AddComponent<engine::Image>();
            celebration->title = &world.CreateGameObjectWith<engine::RectTransform>("title", &overlay.GetTransform())
                                      .AddComponent<engine::Text>();
            celebration->subtitle =
                &world.CreateGameObjectWith<engine::RectTransform>("pattern", &overlay.GetTransform())
                     .AddComponent<engine::Text>();
            celebration->slime = slime.deformer;
            celebration->motion = motion;
        });
        // Set between the load and the first step, so that the first frame already finds a slime
        // with a body.
        slime.deformer->currentSlime = squish::testing::BodySlime();
        test.Step();
    }

    // The outline's largest move from rest over the celebration, which ends within it.
    float Bounce() {
        float largest = 0.0f;
        // Runs half a second past the duration, so IsShowing should be false when this returns. A
        // slime that never moved gives exactly zero.
        for (float t = 0.0f; t < LevelCelebration::duration + 0.5f; t += test.FrameTime()) {
            test.Step();
            largest = std::max(largest, slime.deformer->OutlineDisplacement());
        }
        return largest;
    }
    // Steps until the slime rests; false if it has not within ten seconds of game time.
    bool Settles() {
        // The limit keeps a slime that never settles from hanging the test.
        for (float t = 0.0f; t < 10.0f && !slime.deformer->IsResting(); t += test.FrameTime()) test.Step();
        return slime.deformer->IsResting();
    }
    bool MeshIsAtRest() const {
        const auto shown = slime.DrawnMesh().Vertices(), rest = slime.restMesh->Vertices();
        // With both ends given, std::equal compares the lengths too. The match is exact, without a
        // tolerance, so even a tiny leftover displacement fails.
        return std::equal(shown.begin(), shown.end(), rest.begin(), rest.end());
    }
};

TEST(LevelCelebration, ALevelIsCelebratedFullScreenNamingThePatternItBrings) {
    CelebrationScene scene;
    EXPECT_FALSE(scene.celebration->overlay->GetGameObject().ActiveSelf()) << "hidden until a level comes";
    // Level 4 brings a pattern and level 3, below, brings none, so the two calls cover the
    // subtitle both filled and empty.
    scene.celebration->Celebrate(4);
    EXPECT_TRUE(scene.celebration->IsShowing());
    EXPECT_TRUE(scene.celebration->overlay->GetGameObject().ActiveSelf());
    EXPECT_EQ(scene.celebration->subtitle->GetText(), LevelCelebration::patternKey);
    // The order counts here: Bounce plays the celebration out and measures the hop, and Settles
    // then waits for the wobble, which may last longer than the words.
    EXPECT_GT(scene.Bounce(), 0.1f) << "the slime's body hops, outline and all";
    EXPECT_TRUE(scene.Settles()) << "and wobbles back to rest";
    EXPECT_TRUE(scene.MeshIsAtRest()) << "in its own shape exactly";
    EXPECT_FALSE(scene.celebration->IsShowing());
    EXPECT_FALSE(scene.celebration->overlay->GetGameObject().ActiveSelf());

    scene.celebration->Celebrate(3);
    EXPECT_EQ(scene.celebration->subtitle->GetText(), "") << "level 3 brings no pattern";
}

TEST(LevelCelebration, ReducedMotionCelebratesCalmlyWithoutABounce) {
    CelebrationScene scene;
    // The setting starts switched off, so one click turns it on.
    scene.motion->OnReducedMotionToggleClicked();
    scene.celebration->Celebrate(2);
    EXPECT_TRUE(scene.celebration->IsShowing());
    // Exactly zero, since the slime must not be pushed at all, not merely less.
    EXPECT_EQ(scene.Bounce(), 0.0f);
    EXPECT_TRUE(scene.MeshIsAtRest());
    EXPECT_FALSE(scene.celebration->IsShowing()) << "the words still come and go";
}

}  // namespace
