/*
 * Checks the game controller's lookup of catalogue entries by id, its start-up work and its rule
 * of a single instance. The fixture loads a scene with a localization manager and a controller
 * that points at a small catalogue. Loading creates the components; start-up work waits for the
 * first step, so a test can look at the state before and after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/Application.h"
#include "engine/storage/AssetsFolder.h"
#include "game/catalogue/GameController.h"
#include "game/core/LocalizationManager.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestWorld.h"

namespace {

SlimeDataRef Entry(const std::string& id, float force) {
    auto entry = std::make_shared<SlimeData>();
    entry->idData.id = id;
    entry->slime.force = force;
    return entry;
}

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two entries share an id and differ in force, so the force tells which was found.
        catalogue.slimes = {Entry("pink", 1), Entry("Blue", 2), Entry("pink", 3)};
        test.World().Get<engine::AssetsFolder>().SetRoot(squish::testing::BuildPaths::Assets());
        test.Load([this](engine::World& world) {
            world.CreateGameObject("localization").AddComponent<LocalizationManager>();
            controller = &world.CreateGameObject("game").AddComponent<GameController>();
            controller->slimes = &catalogue;
        });
    }
    // Declared before the world and so destroyed after it, because the controller holds a pointer
    // to it.
    SlimesData catalogue;
    squish::testing::TestWorld test;
    GameController* controller = nullptr;
};

TEST_F(GameControllerTest, FirstMatchingIdWinsWithExactCase) {
    EXPECT_EQ(GameController::GetSlimesData(), &catalogue);
    EXPECT_FLOAT_EQ(GameController::GetSlimeDataWithId("pink")->slime.force, 1.0f);
    // Comparing the shared pointers shows that the catalogue's own entry is returned, not a copy.
    EXPECT_EQ(GameController::GetSlimeDataWithId("Blue"), catalogue.slimes[1]);
    const SlimeDataRef unknown = GameController::GetSlimeDataWithId("blue");
    const SlimeDataRef again = GameController::GetSlimeDataWithId("blue");
    ASSERT_TRUE(unknown && again);
    EXPECT_NE(unknown, again) << "each unknown id gets a fresh empty entry";
    EXPECT_TRUE(unknown->idData.id.empty());
    EXPECT_FALSE(unknown->slime.material);
    EXPECT_EQ(catalogue.slimes.size(), 3u) << "the empty entry is not added to the catalogue";
}

TEST_F(GameControllerTest, StartSetsTheFrameRateAndLoadsTheLocalizationTable) {
    // Still unset, as no frame has run since the scene was loaded.
    EXPECT_EQ(test.World().Get<engine::Application>().TargetFrameRate(), -1);
    test.Step();
    EXPECT_EQ(test.World().Get<engine::Application>().TargetFrameRate(), 60);
    ASSERT_NE(LocalizationManager::Instance(), nullptr);
    EXPECT_TRUE(LocalizationManager::Instance()->GetIsReady());
}

TEST_F(GameControllerTest, ASecondControllerRemovesItsOwnObjectAndSurvivorsOutliveSceneLoads) {
    test.World().RegisterScene(
        "next", [](engine::World& world) { world.CreateGameObject("second game").AddComponent<GameController>(); });
    test.World().LoadScene("next");
    test.Step(2);
    // The controller from the first scene outlives the load and stays the instance; the newcomer's
    // whole object goes, not just its component.
    EXPECT_EQ(GameController::GetInstance(), controller);
    EXPECT_NE(test.World().Find("game"), nullptr);
    EXPECT_EQ(test.World().Find("second game"), nullptr);
}

}  // namespace
