/*
 * Checks how a grid fills itself with copies of a template card. Each test builds a small scene in
 * a TestWorld, steps one frame so the component can act, then reads the grid's children or the
 * captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "game/unplaced/PopulateGrid.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

TEST(PopulateGrid, MakesCardNumberCopiesUnderItsObjectAndNoneForZeroOrLess) {
    for (const int cardNumber : {3, 0, -2}) {
        TestWorld test;
        engine::GameObject* grid = nullptr;
        test.Load([&](engine::World& world) {
            engine::GameObject& card = world.CreateFromBlueprint("Card", [](engine::GameObject&) {});
            grid = &world.CreateGameObject("Grid");
            auto& populate = grid->AddComponent<PopulateGrid>();
            populate.cardTemplate = &card;
            populate.cardNumber = cardNumber;
        });
        test.Step();
        // A count below zero makes no children: max(-2, 0) is 0, while 3 gives three. The template
        // itself is created outside the grid, so it isn't counted.
        ASSERT_EQ(grid->GetTransform().ChildCount(), std::max(cardNumber, 0)) << cardNumber;
        for (const engine::Transform* child : grid->GetTransform().Children())
            EXPECT_EQ(child->GetGameObject().Name(), "Card");
    }
}

TEST(PopulateGrid, MissingTemplateIsAConfigurationError) {
    TestWorld test;
    test.Load([](engine::World& world) { world.CreateGameObject("Grid").AddComponent<PopulateGrid>(); });
    test.Step();
    EXPECT_TRUE(test.Log().Contains("PopulateGrid has no cardTemplate to copy."));
}

}  // namespace
