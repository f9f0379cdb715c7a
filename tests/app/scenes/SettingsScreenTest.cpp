/*
 * Checks that a settings popup lays out and wires two or four switches correctly. A fixture builds
 * the popup in a test world, activates it and lets a second pass; the test then finds controls by
 * object name, compares their screen rectangles and taps each switch with a queued touch. The
 * switches' callbacks write into vectors of the fixture, which the test reads after each tap.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/scenes/SettingsScreen.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/FlowController.h"
#include "game/flow/Popup.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::SettingsSwitch;

// The settings popup alone on a canvas, shown, with as many switches as a test asks for; each switch counts
// its clicks and keeps the animator it was handed.
class ShownSettings {
public:
    explicit ShownSettings(int switchCount) {
        // Both vectors get their full size before the scene is built, since the callbacks index
        // them without a check.
        clicks.assign(switchCount, 0);
        animators.assign(switchCount, nullptr);
        test.Load([this, switchCount](engine::World& world) {
            engine::GameObject& canvas = world.CreateGameObjectWith<engine::RectTransform>("Canvas");
            canvas.AddComponent<engine::Canvas>();
            canvas.AddComponent<engine::EventSystem>();
            auto& flow = world.CreateGameObject("FlowController").AddComponent<FlowController>();
            // The kit takes the loaded world, so it is made here, before the context below
            // dereferences the optional.
            ui.emplace(world, assets);
            squish::SceneContext scene{world, assets, tuning, *ui, animations, canvas.GetTransform(), flow};
            std::vector<SettingsSwitch> switches;
            for (int i = 0; i < switchCount; ++i) {
                // The index is captured by value, so each callback keeps its own slot. They also
                // hold this, so the fixture must not be copied or moved.
                switches.push_back({.operation = "Switch" + std::to_string(i),
                                    .captionKey = "UI_Sound",
                                    .onClick = [this, i] { ++clicks[i]; },
                                    .showWith = [this, i](engine::Animator& animator) { animators[i] = &animator; }});
            }
            screen = squish::SettingsScreen::Build(scene, switches);
        });
        screen.panel.data.popup->GetGameObject().SetActive(true);
        test.StepSeconds(1.0f);
    }

    // A missing name fails the test but doesn't stop it: the caller gets an empty rectangle. The
    // cast is unchecked, so the name must belong to an object with a RectTransform.
    engine::Rect ScreenRectOf(const std::string& name) {
        engine::GameObject* object = test.World().Find(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return object ? static_cast<engine::RectTransform&>(object->GetTransform()).ScreenRect() : engine::Rect{};
    }

    // Press and release go in separate frames at one point, taken before the press so that nothing
    // the press moves can shift the release.
    void Tap(const std::string& name) {
        const engine::Vector2 centre = ScreenRectOf(name).Center();
        test.QueueTouch(0, centre, engine::TouchPhase::Began);
        test.Step();
        test.QueueTouch(0, centre, engine::TouchPhase::Ended);
        test.Step();
    }

    squish::testing::TestWorld test;
    std::vector<int> clicks;
    std::vector<engine::Animator*> animators;

private:
    squish::AssetLibrary assets{squish::testing::BuildPaths::Assets()};
    squish::MainSceneFile tuning;
    squish::SceneAnimations animations = squish::SceneAnimations::Create();
    std::optional<squish::UiKit> ui;
    squish::SettingsScreen screen;
};

// However many switches there are, every control sits on the card, clear of the others, and each switch
// runs its own operation and shows through its own animator.
TEST(SettingsScreen, EverySwitchGetsARowOfItsOwnOnTheCard) {
    for (const int switchCount : {2, 4}) {
        SCOPED_TRACE(::testing::Message() << switchCount << " switches");
        ShownSettings settings(switchCount);
        std::vector<std::string> controls = {"OpenRateLink", "ShowPrivacyPolicyPage", "ShowTermsAndConditionPage",
                                             "ShowSettings:false", "Settings heading"};
        for (int i = 0; i < switchCount; ++i) {
            // Two names a switch: two switches give 5 + 4 = 9 controls, four give 13.
            controls.push_back("Switch" + std::to_string(i));
            controls.push_back("Switch" + std::to_string(i) + " label");
        }
        const engine::Rect card = settings.ScreenRectOf("Settings card");
        for (std::size_t a = 0; a < controls.size(); ++a) {
            const engine::Rect rect = settings.ScreenRectOf(controls[a]);
            EXPECT_TRUE(rect.XMin() >= card.XMin() && rect.XMax() <= card.XMax() && rect.YMin() >= card.YMin() &&
                        rect.YMax() <= card.YMax())
                << controls[a] << " leaves the card";
            // Starting at a + 1 compares each pair once and no control with itself: 36 pairs for
            // nine controls.
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                EXPECT_FALSE(rect.Overlaps(settings.ScreenRectOf(controls[b])))
                    << controls[a] << " overlaps " << controls[b];
            }
        }
        // Counts add up over the taps: of four switches, {1, 1, 0, 0} is due after Switch1, so a
        // tap that reaches a wrong switch or counts twice shows.
        std::vector<int> expectedClicks(switchCount, 0);
        for (int i = 0; i < switchCount; ++i) {
            const std::string name = "Switch" + std::to_string(i);
            settings.Tap(name);
            expectedClicks[i] = 1;
            EXPECT_EQ(settings.clicks, expectedClicks) << "a tap on " << name;
            // Ends the test on null, because the pointer is dereferenced next.
            ASSERT_NE(settings.animators[i], nullptr) << name;
            EXPECT_EQ(&settings.animators[i]->GetGameObject(), settings.test.World().Find(name));
        }
    }
}

}  // namespace
