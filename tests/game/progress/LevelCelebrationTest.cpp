#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/ReducedMotionSetting.h"
#include "game/progress/LevelCelebration.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

// The celebration with its overlay, its two lines of words and a slime to bounce; no localization table, so the
// words are their keys.
struct CelebrationScene {
    squish::testing::ScopedPreferences preferences;
    squish::testing::TestWorld test;
    LevelCelebration* celebration = nullptr;
    ReducedMotionSetting* motion = nullptr;
    engine::Transform* slime = nullptr;

    CelebrationScene() {
        test.Load([this](engine::World& world) {
            motion = &world.CreateGameObject("motion").AddComponent<ReducedMotionSetting>();
            slime = &world.CreateGameObject("slime").GetTransform();
            engine::GameObject& overlay = world.CreateGameObjectWith<engine::RectTransform>("overlay");
            celebration = &overlay.AddComponent<LevelCelebration>();
            celebration->overlay = &overlay.AddComponent<engine::Image>();
            celebration->title = &world.CreateGameObjectWith<engine::RectTransform>("title", &overlay.GetTransform())
                                      .AddComponent<engine::Text>();
            celebration->subtitle =
                &world.CreateGameObjectWith<engine::RectTransform>("pattern", &overlay.GetTransform())
                     .AddComponent<engine::Text>();
            celebration->slime = slime;
            celebration->motion = motion;
        });
        test.Step();
    }

    // The largest distance of the slime's scale from 1 over the celebration, which ends within it.
    float Bounce() {
        float largest = 0.0f;
        for (float t = 0.0f; t < LevelCelebration::duration + 0.5f; t += 1.0f / 60.0f) {
            test.Step();
            largest = std::max(largest, (slime->LocalScale() - engine::Vector3::One()).Magnitude());
        }
        return largest;
    }
};

TEST(LevelCelebration, ALevelIsCelebratedFullScreenNamingThePatternItBrings) {
    CelebrationScene scene;
    EXPECT_FALSE(scene.celebration->overlay->GetGameObject().ActiveSelf()) << "hidden until a level comes";
    scene.celebration->Celebrate(4);
    EXPECT_TRUE(scene.celebration->IsShowing());
    EXPECT_TRUE(scene.celebration->overlay->GetGameObject().ActiveSelf());
    EXPECT_EQ(scene.celebration->subtitle->GetText(), LevelCelebration::patternKey);
    EXPECT_GT(scene.Bounce(), 0.05f) << "a happy bounce";
    EXPECT_EQ(scene.slime->LocalScale(), engine::Vector3::One()) << "and back to its own shape exactly";
    EXPECT_FALSE(scene.celebration->IsShowing());
    EXPECT_FALSE(scene.celebration->overlay->GetGameObject().ActiveSelf());

    scene.celebration->Celebrate(3);
    EXPECT_EQ(scene.celebration->subtitle->GetText(), "") << "level 3 brings no pattern";
}

TEST(LevelCelebration, ReducedMotionCelebratesCalmlyWithoutABounce) {
    CelebrationScene scene;
    scene.motion->OnReducedMotionToggleClicked();
    scene.celebration->Celebrate(2);
    EXPECT_TRUE(scene.celebration->IsShowing());
    EXPECT_EQ(scene.Bounce(), 0.0f);
    EXPECT_FALSE(scene.celebration->IsShowing()) << "the words still come and go";
}

}  // namespace
