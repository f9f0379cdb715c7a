/*
 * Sends touches at a button in a loaded UI world and checks its clicks, its tint and what it lets
 * through to things behind it. The fixture builds a button with a label on top and counts clicks
 * through a delegate. Touches are queued and take effect when the world steps, so a press can be
 * held between steps.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using squish::testing::TestWorld;

// A button object whose picture is a child image, as designers build them, with a label on top.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            // The box is x, y, width and height, so (250, 160), tapped throughout, is its centre.
            engine::GameObject& object = uitest::Box(world, "ShowSettings:true", canvas, {100, 100, 300, 120});
            background = &object.AddComponent<engine::Image>();
            button = &object.AddComponent<engine::Button>();
            button->onClick.Add(engine::Delegate<void()>::Lambda(this, [this] { ++clicks; }));
            // The label covers the whole button and is what a touch meets first, so the tap has to
            // find its way up to the parent.
            engine::GameObject& label = uitest::Box(world, "label", object.GetTransform(), {0, 0, 300, 120});
            label.AddComponent<engine::Text>().SetText("Settings");
        });
    }
    TestWorld test;
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ATapThroughItsLabelClicksOnce) {
    uitest::Tap(test, {250, 160});
    EXPECT_EQ(clicks, 1);
    uitest::Tap(test, {50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintsItsGraphicWhilePressedAndWhenNotInteractable) {
    EXPECT_EQ(background->DisplayColor(), button->colors.normalColor);
    // Began without an end keeps the button pressed over the step, which is when the pressed tint
    // can be seen.
    test.QueueTouch(0, {250, 160}, TouchPhase::Began);
    test.Step();
    EXPECT_EQ(background->DisplayColor(), button->colors.pressedColor);
    test.QueueTouch(0, {250, 160}, TouchPhase::Ended);
    test.Step();
    EXPECT_EQ(background->DisplayColor(), button->colors.normalColor);

    // Red instead of the starting colour shows that the tint multiplies the image's own colour and
    // does not replace it.
    background->color = {1, 0, 0, 1};
    button->SetInteractable(false);
    EXPECT_EQ(background->DisplayColor(), (engine::Color{1, 0, 0, 1} * button->colors.disabledColor));
}

TEST_F(ButtonTest, ANonInteractableButtonSwallowsTheTapWithoutClicking) {
    // A full-screen button on a canvas sorted below: it gets only what the front button lets through.
    engine::World& world = test.World();
    // The order of -1 puts this canvas behind the fixture's.
    engine::RectTransform& back = uitest::MakeCanvas(world, "back", -1);
    engine::GameObject& cover = uitest::Box(world, "cover", back, {0, 0, 1080, 1920});
    cover.AddComponent<engine::Image>();
    int behind = 0;
    cover.AddComponent<engine::Button>().onClick.Add(engine::Delegate<void()>::Lambda(&behind, [&] { ++behind; }));

    button->SetInteractable(false);
    // A disabled button still stops the touch. Neither count moves, though the cover fills the
    // screen at that point too.
    uitest::Tap(test, {250, 160});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0);
    button->SetInteractable(true);
    uitest::Tap(test, {250, 160});
    // This point is outside the front button, which proves that the cover does work when a tap
    // reaches it.
    uitest::Tap(test, {900, 900});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 1);
}

TEST_F(ButtonTest, AHiddenButtonTakesNoTaps) {
    button->GetGameObject().SetActive(false);
    uitest::Tap(test, {250, 160});
    button->GetGameObject().SetActive(true);
    // The object is active again and only the button component is off, the second way to stop
    // clicks.
    button->SetEnabled(false);
    uitest::Tap(test, {250, 160});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
