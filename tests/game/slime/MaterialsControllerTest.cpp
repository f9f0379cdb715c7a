/*
 * Checks what choosing a slime does to the renderer's material, the deformer's physics values and
 * a squished mesh. SetUp fills a catalogue of three slimes, Load builds the scene in either
 * creation order and steps once, and the tests then raise events. They read the outcome straight
 * after the raise without a step, so the whole change must happen within it.
 */
#include <gtest/gtest.h>

#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/slime/MaterialsController.h"
#include "tests/game/slime/SlimeScene.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::CatalogueEntry;
using squish::testing::NamedMaterial;
using squish::testing::TestSlime;

void Select(const std::string& id) {
    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, id);
}

// Takes the slime by value, so the caller's own stays without the material.
Slime WithMaterial(Slime slime, const char* name) {
    slime.material = NamedMaterial(name);
    return slime;
}

class MaterialsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Slime goo = WithMaterial(TestSlime(true), "Goo");
        goo.force = 42;
        // The force of 7 would show up in the deformer if a slime without a material were applied
        // after all.
        Slime bare = TestSlime();
        bare.force = 7;  // no material
        catalogue.slimes = {CatalogueEntry("pink", WithMaterial(TestSlime(), "Pink")), CatalogueEntry("goo", goo),
                            CatalogueEntry("bare", bare)};
    }
    // The deformer is created before or after the controller, and may be left unwired.
    void Load(bool deformerFirst = true, bool wired = true) {
        test.Load([=, this](engine::World& world) {
            world.CreateGameObject("Game").AddComponent<GameController>().slimes = &catalogue;
            if (deformerFirst) scene.Build(world);
            // The slime object exists only once the scene is built, so a controller that comes
            // first needs an object of its own.
            engine::GameObject& host = deformerFirst ? *scene.slime : world.CreateGameObject("Switcher");
            controller = &host.AddComponent<MaterialsController>();
            controller->idOfFirstSlime = "pink";
            if (!deformerFirst) scene.Build(world);
            // Set after both orders have built the scene, since the renderer comes from it.
            controller->meshRenderer = scene.renderer;
            if (wired) scene.deformer->materialsController = controller;
        });
        test.Step();
    }
    std::string MaterialName() const {
        const engine::MaterialRef material = scene.renderer->SharedMaterial();
        return material ? material->name : "";
    }
    void Squish() {
        for (int frame = 0; frame < 5; ++frame) {
            scene.deformer->AddDeformingForce(scene.slime->GetTransform().Position(), {0, 1, 0});
            test.Step();
        }
        // Makes sure there is a dent, so that later checks for a reset or an unchanged mesh do not
        // compare zero with zero. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_GT(scene.deformer->MaxDisplacement(), 1e-3f);
    }

    SlimesData catalogue;
    squish::testing::TestWorld test;
    squish::testing::SlimeScene scene;
    MaterialsController* controller = nullptr;
};

TEST_F(MaterialsControllerTest, SelectingTheShownSlimeAgainReappliesItAndResetsTheMesh) {
    Load();
    Squish();
    // Takes the material off, so the name found below must come from the new selection and not
    // from Load.
    scene.renderer->SetSharedMaterials({});
    Select("pink");
    EXPECT_EQ(MaterialName(), "Pink");
    EXPECT_EQ(scene.renderer->SharedMaterials().size(), 1u);
    EXPECT_EQ(scene.deformer->MaxDisplacement(), 0.0f) << "at rest within the same raise";
    Select("goo");
    EXPECT_EQ(MaterialName(), "Goo");
    EXPECT_EQ(scene.deformer->currentSlime.force, 42.0f);
}

TEST_F(MaterialsControllerTest, ASlimeWithoutAMaterialOrAnUnknownIdChangesNothing) {
    Load();
    Squish();
    // Compared exactly below, which holds because no frame is stepped in between; a step would let
    // the dent move.
    const float squished = scene.deformer->MaxDisplacement();
    // Three ways to miss: a known id whose slime has no material, an id not in the catalogue, and
    // one that differs from "pink" only in case.
    for (const char* id : {"bare", "nobody", "PINK"}) {
        SCOPED_TRACE(id);
        Select(id);
        EXPECT_EQ(MaterialName(), "Pink");
        EXPECT_EQ(scene.deformer->currentSlime, catalogue.slimes[0]->slime);
        EXPECT_EQ(scene.deformer->MaxDisplacement(), squished) << "not reset";
    }
}

TEST_F(MaterialsControllerTest, UserSlimeSettingsChangeThePhysicsAndLeaveTheMeshSquished) {
    Load();
    Squish();
    const float squished = scene.deformer->MaxDisplacement();
    // Carries no material, and the event brings a whole Slime instead of a catalogue id, so the
    // renderer must keep Pink.
    Slime tuned = TestSlime();
    tuned.force = 99;
    tuned.springForce = 3;
    GameEventsSystem<UserSlimeKey, Slime>::Instance().Raise(UserSlimeKey::UpdatedUserSlimeSettings, tuned);
    EXPECT_EQ(scene.deformer->currentSlime, tuned);
    EXPECT_EQ(scene.deformer->MaxDisplacement(), squished);
    EXPECT_EQ(MaterialName(), "Pink");
}

TEST_F(MaterialsControllerTest, WithoutAListenerTheMaterialIsStillReplaced) {
    Load(true, false);
    Select("goo");
    EXPECT_EQ(MaterialName(), "Goo");
    // Still the default value: neither the first slime nor goo reached the unwired deformer.
    EXPECT_EQ(scene.deformer->currentSlime, Slime{});
}

class MaterialsControllerOrderTest : public MaterialsControllerTest, public ::testing::WithParamInterface<bool> {};

// When the controller is created first, the deformer still holds a default Slime after Load,
// although the first material is already on the renderer.
TEST_P(MaterialsControllerOrderTest, TheFirstSlimeReachesTheDeformerOnlyWhenTheDeformerWasCreatedFirst) {
    const bool deformerFirst = GetParam();
    Load(deformerFirst);
    EXPECT_EQ(MaterialName(), "Pink") << "the material goes on either way";
    EXPECT_EQ(scene.deformer->currentSlime, deformerFirst ? catalogue.slimes[0]->slime : Slime{});
}

// Bool() runs the test with false and with true, and the lambda turns each into a readable suffix,
// which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(CreationOrder, MaterialsControllerOrderTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "DeformerFirst" : "ControllerFirst"; });

}  // namespace
