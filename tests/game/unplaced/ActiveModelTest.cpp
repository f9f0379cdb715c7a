/*
 * Checks that Set switches between two objects: false leaves only Deactivated active, and true
 * leaves only Actived active. Both directions run in turn, because freshly created objects say
 * nothing about the switching until Set has been called.
 */
#include <gtest/gtest.h>

#include "game/unplaced/ActiveModel.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(ActiveModel, ShowsOneOfTheTwoObjects) {
    squish::testing::TestWorld test;
    Core::ActiveModel* model = nullptr;
    test.Load([&](engine::World& world) {
        model = &world.CreateGameObject("switch").AddComponent<Core::ActiveModel>();
        model->Actived = &world.CreateGameObject("on");
        model->Deactivated = &world.CreateGameObject("off");
    });
    model->Set(false);
    EXPECT_FALSE(model->Actived->ActiveSelf());
    EXPECT_TRUE(model->Deactivated->ActiveSelf());
    model->Set(true);
    EXPECT_TRUE(model->Actived->ActiveSelf());
    EXPECT_FALSE(model->Deactivated->ActiveSelf());
}

}  // namespace
