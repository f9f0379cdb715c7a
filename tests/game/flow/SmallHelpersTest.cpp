/*
 * Exercises three small components, the toast, the animator switcher and the active model, each in
 * a bare world with just the objects it needs. A test builds them in Load, calls the component
 * directly and reads the result from the text, the animator, the log or the active flags. Only the
 * toast depends on time, so only its test steps the world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/flow/ActiveModel.h"
#include "game/flow/ToastMessage.h"
#include "game/settings/AnimatorSwitcher.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(ToastMessage, HidesThreeSecondsAfterTheLatestMessage) {
    squish::testing::TestWorld test(0.1f);
    ToastMessage* toast = nullptr;
    engine::Text* text = nullptr;
    test.Load([&](engine::World& world) {
        engine::GameObject& object = world.CreateGameObject("toast");
        text = &object.AddComponent<engine::Text>();
        toast = &object.AddComponent<ToastMessage>();
        toast->textMessage = text;
        object.SetActive(false);
    });
    toast->ShowMessage("first");
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
    EXPECT_EQ(text->Tint().a, 0.0f) << "fades in from nothing";
    test.StepSeconds(0.1f);
    // A linear fade over a quarter of a second fits both partial values here: 0.1 / 0.25 is 0.4 on
    // the way in, and 0.2 / 0.25 is 0.8 with 0.2 s left.
    EXPECT_NEAR(text->Tint().a, 0.4f, 0.01f);
    test.StepSeconds(1.9f);
    EXPECT_EQ(text->Tint().a, 1.0f);
    // Sent at 2.0 s, which moves the end from 3.0 s to 5.0 s. The checks that follow fall at 4.8,
    // 4.9 and 5.1 s.
    toast->ShowMessage("second");
    EXPECT_EQ(text->GetText(), "second");
    EXPECT_EQ(text->Tint().a, 1.0f) << "a new message over a shown one doesn't blink";
    test.StepSeconds(2.8f);
    EXPECT_NEAR(text->Tint().a, 0.8f, 0.01f) << "fading out over its last moments";
    test.StepSeconds(0.1f);
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());  // the first message's timer was cancelled
    test.StepSeconds(0.2f);
    EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
}

TEST(AnimatorSwitcher, PutsTheChosenControllerOnItsAnimatorAndLogsEachSwitch) {
    squish::testing::TestWorld test;
    AnimatorSwitcher* switcher = nullptr;
    engine::Animator* animator = nullptr;
    // Two separate objects, so comparing pointers tells which one was put on.
    const auto on = std::make_shared<engine::AnimatorController>();
    const auto off = std::make_shared<engine::AnimatorController>();
    test.Load([&](engine::World& world) {
        engine::GameObject& object = world.CreateGameObject("sound toggle");
        animator = &object.AddComponent<engine::Animator>();
        switcher = &object.AddComponent<AnimatorSwitcher>();
        switcher->controllerForOnState = on;
        switcher->controllerForOffState = off;
    });
    switcher->Switch(true);
    // Repeated on purpose: a switch to the state already set is logged again, hence the count of
    // two.
    switcher->Switch(true);
    EXPECT_EQ(animator->Controller(), on);
    switcher->Switch(false);
    EXPECT_EQ(animator->Controller(), off);
    EXPECT_EQ(test.Log().Count("switched True"), 2);
    EXPECT_EQ(test.Log().Count("switched False"), 1);
}

TEST(ActiveModel, ShowsOneOfTheTwoObjects) {
    squish::testing::TestWorld test;
    Core::ActiveModel* model = nullptr;
    test.Load([&](engine::World& world) {
        model = &world.CreateGameObject("switch").AddComponent<Core::ActiveModel>();
        model->Actived = &world.CreateGameObject("on");
        model->Deactivated = &world.CreateGameObject("off");
    });
    // Sets false and then true, so that each object is seen both on and off.
    model->Set(false);
    EXPECT_FALSE(model->Actived->ActiveSelf());
    EXPECT_TRUE(model->Deactivated->ActiveSelf());
    model->Set(true);
    EXPECT_TRUE(model->Actived->ActiveSelf());
    EXPECT_FALSE(model->Deactivated->ActiveSelf());
}

}  // namespace
