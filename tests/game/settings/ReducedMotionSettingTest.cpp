/*
 * Checks how the reduced-motion setting governs a particle burst, a button's animator and its own
 * switch. MotionScene wires all three to the setting, and a test then clicks the toggle or stores
 * a value before loading. While the setting is on, the button shows its still controller and the
 * burst stays empty. Switching it off brings back what was last asked for.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameDataKeys.h"
#include "game/settings/AnimatorSwitcher.h"
#include "game/settings/ReducedMotionSetting.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

// The setting with a celebration burst, one bobbing button and its own settings switch.
struct MotionScene {
    squish::testing::ScopedPreferences preferences;
    squish::testing::TestWorld test;
    ReducedMotionSetting* setting = nullptr;
    engine::ParticleSystem* burst = nullptr;
    AnimatorSwitcher* button = nullptr;
    engine::Animator* toggle = nullptr;
    // The two controllers have no content and are told apart only by pointer.
    engine::AnimatorControllerRef bobbing = std::make_shared<engine::AnimatorController>();
    engine::AnimatorControllerRef still = std::make_shared<engine::AnimatorController>();

    // Kept apart from construction so that a test can write a stored value first. The scoped
    // preferences exist as soon as the scene object does.
    void Load() {
        test.Load([this](engine::World& world) {
            burst = &world.CreateGameObjectWith<engine::RectTransform>("burst").AddComponent<engine::ParticleSystem>();
            engine::GameObject& object = world.CreateGameObject("button");
            object.AddComponent<engine::Animator>();
            button = &object.AddComponent<AnimatorSwitcher>();
            button->controllerForOnState = bobbing;
            button->controllerForOffState = still;
            toggle = &world.CreateGameObject("toggle").AddComponent<engine::Animator>();
            setting = &world.CreateGameObject("motion").AddComponent<ReducedMotionSetting>();
            setting->celebration = burst;
            setting->animatorSwitchers = {button};
            setting->toggleAnimator = toggle;
        });
    }
    // Reads the animator itself rather than the switcher, so it shows what is really in place,
    // even when a request is being held back.
    const engine::AnimatorControllerRef& Playing() const {
        return button->GetComponent<engine::Animator>()->Controller();
    }
};

TEST(ReducedMotionSetting, OffAtFirstLaunchThenStillButtonsAndNoBurstUntilSwitchedBack) {
    MotionScene scene;
    scene.Load();
    EXPECT_FALSE(scene.setting->IsReducedMotionEnabled());
    // Starting with the default writes nothing to the store. The key appears only after a click.
    EXPECT_FALSE(scene.preferences.Store().HasKey("IsReducedMotionEnabled"));
    scene.button->Switch(true);
    EXPECT_EQ(scene.Playing(), scene.bobbing);

    scene.burst->Play();
    scene.test.Step();
    // Particles must be in flight before the click, or the later check that they are gone would
    // pass for no reason.
    ASSERT_FALSE(scene.burst->Particles().empty());
    scene.setting->OnReducedMotionToggleClicked();
    EXPECT_TRUE(scene.toggle->GetBool("isSoundEnabled")) << "the switch shows it on";
    EXPECT_EQ(scene.Playing(), scene.still);
    scene.button->Switch(true);
    EXPECT_EQ(scene.Playing(), scene.still) << "a later request to bob is held";
    // Three frames, because a burst that did start might show no particles in its first.
    scene.burst->Play();
    scene.test.Step(3);
    EXPECT_TRUE(scene.burst->Particles().empty()) << "the flying burst goes and a new one never starts";

    scene.setting->OnReducedMotionToggleClicked();
    EXPECT_EQ(scene.Playing(), scene.bobbing) << "the last request comes back";
    // The fallback of -1 tells a stored 0 from a missing key: switching off writes the value
    // instead of removing it.
    EXPECT_EQ(scene.preferences.Store().GetInt("IsReducedMotionEnabled", -1), 0);
}

TEST(ReducedMotionSetting, TheStoredSettingAppliesAtTheNextLaunch) {
    MotionScene scene;
    // Written before the load, as an earlier launch would have left it.
    scene.preferences.Store().SetInt("IsReducedMotionEnabled", 1);
    scene.Load();
    EXPECT_TRUE(scene.setting->IsReducedMotionEnabled());
    EXPECT_TRUE(scene.toggle->GetBool("isSoundEnabled"));
    // No click has happened in this test, so only the stored value can be holding the burst back.
    scene.burst->Play();
    scene.test.Step();
    EXPECT_TRUE(scene.burst->Particles().empty());
}

}  // namespace
