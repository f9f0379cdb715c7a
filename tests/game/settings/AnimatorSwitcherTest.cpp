/*
 * Checks that Switch puts the matching controller on the animator of the same game object, and
 * that each call is logged, even one that changes nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Animator.h"
#include "game/settings/AnimatorSwitcher.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(AnimatorSwitcher, PutsTheChosenControllerOnItsAnimatorAndLogsEachSwitch) {
    squish::testing::TestWorld test;
    AnimatorSwitcher* switcher = nullptr;
    engine::Animator* animator = nullptr;
    // Both controllers are empty, so the comparisons below tell them apart by pointer, not by
    // content.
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
    // Repeats the state on purpose: the animator keeps its controller, but the log count goes up
    // to 2.
    switcher->Switch(true);
    EXPECT_EQ(animator->Controller(), on);
    switcher->Switch(false);
    EXPECT_EQ(animator->Controller(), off);
    EXPECT_EQ(test.Log().Count("switched True"), 2);
    EXPECT_EQ(test.Log().Count("switched False"), 1);
}

}  // namespace
