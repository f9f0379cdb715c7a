/*
 * Follows the squish hint from before consent to the first squish. The scene joins a hint to its
 * bubble and to the slime input; events for consent and screens then show or hide the bubble, and
 * the input ends it for good. A frame is stepped after each event before the bubble is checked.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/SquishHint.h"
#include "game/slime/MeshDeformerInput.h"
#include "tests/support/TestWorld.h"

namespace {

// The hint's bubble, and the slime input whose first push ends it.
struct HintScene {
    squish::testing::TestWorld test;
    SquishHint* hint = nullptr;
    MeshDeformerInput* input = nullptr;

    HintScene() {
        test.Load([this](engine::World& world) {
            input = &world.CreateGameObject("input").AddComponent<MeshDeformerInput>();
            hint = &world.CreateGameObject("hint").AddComponent<SquishHint>();
            // The cast holds because the object is created with a RectTransform as its transform.
            hint->bubble = &static_cast<engine::RectTransform&>(
                world.CreateGameObjectWith<engine::RectTransform>("bubble").GetTransform());
            hint->input = input;
        });
        test.Step();
    }
    bool BubbleShown() const { return hint->bubble->GetGameObject().ActiveSelf(); }
};

TEST(SquishHint, AfterConsentTheBubbleWaitsWithoutAskingForFramesUntilTheFirstSquish) {
    HintScene scene;
    scene.test.Step(3);
    EXPECT_FALSE(scene.BubbleShown()) << "not before consent";
    GameEventsSystem<FlowControllerEvent, bool>::Instance().Raise(FlowControllerEvent::PolicyCheckPassed, true);
    scene.test.Step();
    EXPECT_TRUE(scene.BubbleShown());
    scene.test.Step();
    // The step before this lets the frame in which the bubble appeared pass, so what is checked is
    // a bubble at rest.
    EXPECT_FALSE(scene.test.World().NextFrameDue()) << "a still bubble asks for no frame";

    auto& screens = GameEventsSystem<FlowControllerEvent, std::string>::Instance();
    // The screen is given by its title as text; leaving Slime hides the bubble, and coming back
    // shows it since no squish has happened yet.
    screens.Raise(FlowControllerEvent::ChangedScreen, std::string("UserSlime"));
    scene.test.Step();
    EXPECT_FALSE(scene.BubbleShown()) << "not over another screen";
    screens.Raise(FlowControllerEvent::ChangedScreen, std::string("Slime"));
    scene.test.Step();
    EXPECT_TRUE(scene.BubbleShown());

    scene.input->OnInput.Invoke(engine::Vector3{0.1f, 0.0f, 0.0f});
    scene.test.Step();
    EXPECT_FALSE(scene.BubbleShown());
    // The same event that showed the bubble at first, now without effect because the squish has
    // been noted.
    GameEventsSystem<FlowControllerEvent, bool>::Instance().Raise(FlowControllerEvent::PolicyCheckPassed, true);
    scene.test.Step();
    EXPECT_FALSE(scene.BubbleShown()) << "once squished, never again";
}

}  // namespace
