/*
 * Drives a slider and a toggle inside a test world and checks their values, their change callbacks
 * and the shapes they show on screen. The fixture builds the slider's hierarchy afresh for each
 * test and appends what onValueChanged reports to seen, so a test can compare the notifications
 * with the calls or touches it made. Touches are queued on the world and handled by the next Step,
 * which is why a step follows each queued phase before the result is checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using squish::testing::TestWorld;
using uitest::AsRect;

// A slider laid out as designers build one: a 400-wide track at x = 100, a fill area holding the fill, and a
// handle area holding the handle.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            engine::GameObject& object = uitest::Box(world, "forceSettingSlider", canvas, {100, 500, 400, 40});
            object.AddComponent<engine::Image>();
            slider = &object.AddComponent<engine::Slider>();
            engine::GameObject& fillArea = uitest::Box(world, "fill area", object.GetTransform(), {0, 0, 0, 0});
            // The zero-sized box is only a starting point: stretching makes the area cover the 400
            // x 40 track, so fractions of the slider become fractions of 400.
            AsRect(fillArea).Stretch();
            engine::GameObject& fill =
                world.CreateGameObjectWith<engine::RectTransform>("fill", &fillArea.GetTransform());
            AsRect(fill).Stretch();
            // Takes the fill out of hit testing, so a press over the filled part is not caught by
            // it.
            fill.AddComponent<engine::Image>().raycastTarget = false;
            engine::GameObject& handleArea = uitest::Box(world, "handle area", object.GetTransform(), {0, 0, 0, 0});
            AsRect(handleArea).Stretch();
            engine::GameObject& handle =
                world.CreateGameObjectWith<engine::RectTransform>("handle", &handleArea.GetTransform());
            AsRect(handle).sizeDelta = {20, 40};
            handle.AddComponent<engine::Image>();
            slider->fillRect = &AsRect(fill);
            slider->handleRect = &AsRect(handle);
            slider->onValueChanged.Add(
                engine::Delegate<void(float)>::Lambda(this, [this](float v) { seen.push_back(v); }));
        });
    }
    TestWorld test;
    engine::Slider* slider = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, SettingClampsAndNotifiesOnlyChanges) {
    struct Step {
        float set;
        float expected;
    };
    // The range is still 0 to 1. The first 0.5 is heard, its repeat is not; 2 becomes 1 and is
    // heard, 3 also becomes 1 and is not; -1 becomes 0, and 0.25 passes as it is. Six calls
    // therefore leave four entries in seen.
    const Step steps[] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {2.0f, 1.0f}, {3.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const Step& step : steps) {
        slider->SetValue(step.set);
        EXPECT_FLOAT_EQ(slider->Value(), step.expected) << "set " << step.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.25f}));

    // Changes the value silently, so seen keeps its four entries. The 0.75 also sets up the next
    // step, because it lies above the new maximum of 0.5.
    slider->SetValueWithoutNotify(0.75f);
    EXPECT_EQ(seen.size(), 4u);
    slider->SetMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "a narrower range takes the value with it, and says so";
    EXPECT_EQ(seen.back(), 0.5f);
}

TEST_F(SliderTest, WholeNumbersAndBackwardRanges) {
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // Whole numbers round to the nearest, not down: 3.4 gives 3 but 3.6 gives 4, which is 4 / 10 =
    // 0.4 of the range.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);

    // Rounding goes off first, or the 2.5 below could not be stored as it is.
    slider->SetWholeNumbers(false);
    // With the minimum above the maximum the fraction runs the other way: (2.5 - 10) / (0 - 10) =
    // 0.75. Clamping still works on the numeric bounds, so 20 ends at 10, which is the minimum
    // here.
    slider->SetMinValue(10);
    slider->SetMaxValue(0);
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
    slider->SetValue(20);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST_F(SliderTest, FillAndHandleShowTheFraction) {
    // A quarter of the 400-wide track is 100, so the fill spans x = 100 to 200 and the handle is
    // centred on the fill's right edge.
    slider->SetValue(0.25f);
    EXPECT_EQ(slider->fillRect->ScreenRect(), (engine::Rect{100, 500, 100, 40}));
    EXPECT_FLOAT_EQ(slider->handleRect->ScreenRect().Center().x, 200.0f);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->fillRect->ScreenRect().width, 0.0f) << "below the range: an empty bar";
}

TEST_F(SliderTest, APressJumpsToTheFingerAndADragFollowsIt) {
    slider->SetMinValue(1);
    slider->SetMaxValue(40);
    // Narrowing the range from below moves the starting value and is heard, so the log is emptied
    // to count only what the touches cause.
    seen.clear();
    const engine::Vector2 at = slider->ScreenPointForValue(12.5f);
    test.QueueTouch(0, at, TouchPhase::Began);
    test.Step();
    EXPECT_NEAR(slider->Value(), 12.5f, 1e-4f);
    // Four pixels on a 400-wide track spanning 39 units are worth about 0.39.
    test.QueueTouch(0, {at.x + 4, at.y}, TouchPhase::Moved);  // drags from the first movement, no threshold
    test.Step();
    EXPECT_GT(slider->Value(), 12.5f);
    test.QueueTouch(0, {1000, 1000}, TouchPhase::Moved);  // far off to the right: held at the maximum
    test.Step();
    test.QueueTouch(0, {1000, 1000}, TouchPhase::Ended);
    test.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 40.0f);
    // The press, the short drag and the jump to the maximum each changed the value. The release at
    // the same point did not, so it adds no entry.
    EXPECT_EQ(seen.size(), 3u);

    slider->SetInteractable(false);
    uitest::Tap(test, slider->ScreenPointForValue(1));
    EXPECT_FLOAT_EQ(slider->Value(), 40.0f);
}

TEST(Toggle, AClickFlipsItAndItsCheckFollows) {
    TestWorld test;
    engine::Toggle* toggle = nullptr;
    engine::Image* check = nullptr;
    std::vector<bool> seen;
    test.Load([&](engine::World& world) {
        engine::RectTransform& canvas = uitest::MakeCanvas(world);
        engine::GameObject& object = uitest::Box(world, "AnalyticsToggleClicked", canvas, {0, 0, 100, 100});
        object.AddComponent<engine::Image>();
        toggle = &object.AddComponent<engine::Toggle>();
        // The check covers the same 100 x 100 area as the toggle, so the taps at 50, 50 fall on
        // both and must still reach the toggle.
        check = &uitest::Box(world, "check", object.GetTransform(), {0, 0, 100, 100}).AddComponent<engine::Image>();
        toggle->graphic = check;
        toggle->onValueChanged.Add(engine::Delegate<void(bool)>::Lambda(&seen, [&](bool on) { seen.push_back(on); }));
    });
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->IsShown());
    uitest::Tap(test, {50, 50});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->IsShown());
    // The tap has already switched it off. If this call flipped the state instead of setting it,
    // the next tap would leave the check hidden.
    toggle->SetIsOn(false);
    uitest::Tap(test, {50, 50});
    EXPECT_TRUE(check->IsShown());
    EXPECT_EQ(seen, (std::vector<bool>{false, true})) << "setting the same state again says nothing";
}

}  // namespace
