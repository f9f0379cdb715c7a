/*
 * Drives the main scene through the C functions that a web page calls, and compares their JSON
 * answers with the state of the world itself. The fixture starts the scene and installs the hooks;
 * a test then runs frames until the hooks report ready, asks for the point of a control and
 * touches it there. Each touch goes through the world's input queue, so the answers are tested by
 * what a touch at that point does. The last test uses no fixture and checks what the same
 * functions answer when no hooks are installed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/PageHookExports.h"
#include "app/PageHooks.h"
#include "app/SceneScriptTargets.h"
#include "app/StateSummary.h"
#include "engine/ui/Slider.h"
#include "tests/app/launch/AssembledMainScene.h"

namespace {

using nlohmann::json;

// The window size also serves TouchAt, which needs the height to turn page coordinates round.
constexpr int Width = 540;
constexpr int Height = 960;

// The main scene as a web page sees it through its hooks: the C functions the page calls, answering from the
// hooks this run installed. Touches go where the page would put them, converted back from the top left.
class PageHooksTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(scene.Start(Width, Height), ""); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.World().RunFrame(1.0f / 60.0f);
    }
    void RunUntilReady() {
        // Gives up after 600 frames, ten seconds of game time, so a scene that never gets ready
        // fails here instead of looping forever.
        for (int i = 0; i < 600 && !squish_hooks_ready(); ++i) Frames(1);
        ASSERT_TRUE(squish_hooks_ready());
    }
    // A press and a release where the page's point is, then time for what the press opens or closes.
    void TouchAt(const json& point) {
        ASSERT_TRUE(point.is_object()) << point;
        // The page counts y from the top and the engine from the bottom: a page point at y 200
        // becomes 960 - 200 = 760.
        const engine::Vector2 at{point["x"].get<float>(), Height - point["y"].get<float>()};
        // The press and the release get a frame each, so the interface sees the finger down before
        // it sees it lifted.
        for (const auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            scene.World().GetInput().QueueTouch({.fingerId = 0, .position = at, .deltaPosition = {}, .phase = phase});
            Frames(1);
        }
        Frames(60);
    }
    // Reads the state afresh on each call, so a test sees the popups as they are after its last
    // touch.
    json Popups() { return json::parse(squish_hooks_state())["popups"]; }

    // The order of these members matters: the targets and the hooks are built from the scene's
    // world and are destroyed before it.
    squish::testing::AssembledMainScene scene;
    const squish::StateSummary summary;
    squish::SceneScriptTargets targets{scene.World()};
    const squish::PageHooks hooks{scene.World(), targets, summary};
};

TEST_F(PageHooksTest, ReadyOnceTheMainSceneRunsAndATouchAtTheConsentButtonAcceptsIt) {
    EXPECT_FALSE(squish_hooks_ready()) << "the start-up scene is no main scene";
    RunUntilReady();
    EXPECT_GT(scene.World().GetTime().FrameCount(), scene.World().ActiveSceneLoadFrame())
        << "not ready in the frame that loads the main scene, before it started";
    EXPECT_EQ(json::parse(squish_hooks_state()), json::parse(summary.Describe(scene.World())));
    EXPECT_EQ(squish_hooks_time(), scene.World().GetTime().GameTime());

    // The consent popup has to be in front at first, otherwise the null for the settings button
    // below would prove nothing.
    ASSERT_EQ(Popups().front(), "Policy");
    const json accept = json::parse(squish_hooks_control_centre("OnAcceptedPolicy"));
    EXPECT_EQ(json::parse(squish_hooks_control_centre("ShowSettings:true")), nullptr) << "under the consent popup";
    EXPECT_EQ(json::parse(squish_hooks_control_centre("NoSuchButton")), nullptr);
    TouchAt(accept);
    EXPECT_EQ(Popups(), json({"Slime"}));
    // The same question was answered with null before the consent, so a control's point is given
    // only while it can be reached, not whenever it exists.
    EXPECT_TRUE(json::parse(squish_hooks_control_centre("ShowSettings:true")).is_object());
}

TEST_F(PageHooksTest, ATouchAtASliderPointSetsThatValue) {
    RunUntilReady();
    TouchAt(json::parse(squish_hooks_control_centre("OnAcceptedPolicy")));
    EXPECT_EQ(json::parse(squish_hooks_slider_point("forceSettingSlider", 10)), nullptr) << "the editor is closed";
    TouchAt(json::parse(squish_hooks_control_centre("ShowUserSlimeScreen")));
    EXPECT_TRUE(json::parse(squish_hooks_control_centre("forceSettingSlider")).is_object()) << "a slider is a control";
    // The slider is read directly from the world, so the value checked does not come from the
    // hooks under test.
    const auto* slider = scene.World().Find("forceSettingSlider")->GetComponent<engine::Slider>();
    const float min = slider->MinValue();
    const float max = slider->MaxValue();
    struct Case {
        float asked;
        float set;
    };
    // Pairs the value asked for with the value expected. On a range of 0 to 10 these would be 3,
    // 10 and 0 as asked, then 110 held to 10 and -100 held to 0.
    const Case cases[] = {{min + (max - min) * 0.3f, min + (max - min) * 0.3f},
                          {max, max},
                          {min, min},
                          {max + 100, max},
                          {min - 100, min}};
    for (const Case& c : cases) {
        TouchAt(json::parse(squish_hooks_slider_point("forceSettingSlider", c.asked)));
        // The value passes through a screen position and back, so it may be off by a
        // ten-thousandth of the range.
        EXPECT_NEAR(slider->Value(), c.set, (max - min) * 1e-4f) << "asked " << c.asked;
    }
    EXPECT_EQ(json::parse(squish_hooks_slider_point("Close", 1)), nullptr) << "a button is no slider";
}

// A plain TEST, so no PageHooks object exists. The text answers are then the JSON word null, which
// a page can parse just as it parses a real answer.
TEST(PageHookExports, OutsideARunNothingIsShown) {
    EXPECT_EQ(squish_hooks_ready(), 0);
    EXPECT_STREQ(squish_hooks_state(), "null");
    EXPECT_STREQ(squish_hooks_control_centre("OnAcceptedPolicy"), "null");
    EXPECT_STREQ(squish_hooks_cell_centre("carousel", 0), "null");
    EXPECT_STREQ(squish_hooks_slider_point("forceSettingSlider", 1), "null");
    EXPECT_EQ(squish_hooks_time(), 0.0);
}

}  // namespace
