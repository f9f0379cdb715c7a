/*
 * Checks the kit's palette and its button. The first test turns palette colours into luminance and
 * contrast ratios and holds them to a minimum; the second builds one button, presses and releases
 * it through queued touches, and checks its tint and the order of its callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AssetLibrary.h"
#include "app/scenes/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestWorld.h"

namespace {

// What a person reads: the contrast of two colours by their relative luminance (sRGB).
float Luminance(engine::Color c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
// Lighter over darker, so the order of the arguments doesn't matter; results run from 1 for equal
// colours to 1.05 / 0.05 = 21 for white on black.
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(UiKit, ButtonCaptionsKeepAContrastOfFourAndAHalfToOne) {
    const squish::UiKit::Palette palette;
    // Tries the formula on a known pair: the pink's luminance is about 0.299, so 1.05 / 0.349
    // gives 3.0, below the 4.5 asked for.
    EXPECT_NEAR(Contrast({1, 1, 1, 1}, {0.95f, 0.38f, 0.62f, 1}), 3.0f, 0.1f) << "the pink the captions failed on";
    for (const engine::Color face : {palette.primary, palette.secondary})
        EXPECT_GE(Contrast(palette.lightText, face), 4.5f) << face.r << " " << face.g << " " << face.b;
    EXPECT_GE(Contrast(palette.text, palette.panel), 4.5f) << "labels on the cards";
    EXPECT_GE(Contrast(palette.lightText, palette.text), 4.5f) << "the toast's message on its plate";
    // The ratios ignore alpha, so they hold for the cards only if the panel is opaque.
    EXPECT_EQ(palette.panel.a, 1.0f) << "nothing shows through a card";
}

// A kit button in the middle of a canvas, with the click feedback counted before the operation.
TEST(UiKit, AButtonShowsItsPressAndGivesTheClickFeedbackBeforeItsOperation) {
    squish::AssetLibrary assets{squish::testing::BuildPaths::Assets()};
    // Declared before the world, so it outlives the button callbacks that refer to it.
    std::vector<std::string> heard;
    engine::Button* button = nullptr;
    squish::testing::TestWorld test;
    test.Load([&](engine::World& world) {
        engine::GameObject& canvas = world.CreateGameObjectWith<engine::RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::EventSystem>();
        // The kit goes away when this callback returns; the button must keep working without it.
        squish::UiKit ui(world, assets);
        ui.SetClickFeedback([&heard] { heard.push_back("click"); });
        button = &ui.Button("Close", canvas.GetTransform(), squish::Placement::At({0.5f, 0.5f}, {}, {400, 120}), "",
                            ui.Colors().primary, [&heard] { heard.push_back("operation"); });
    });
    // The button is anchored at the middle, so this is the centre of a 1080 by 1920 screen.
    const engine::Vector2 centre{540, 960};
    test.QueueTouch(0, centre, engine::TouchPhase::Began);
    test.Step();
    EXPECT_TRUE(button->IsPressed());
    const engine::Color pressed = button->targetGraphic->Tint();
    EXPECT_LT(pressed.r, 1.0f) << "the face darkens while the finger is down";
    EXPECT_TRUE(heard.empty()) << "a click is a press and a release";
    test.QueueTouch(0, centre, engine::TouchPhase::Ended);
    test.Step();
    // Comparing the whole list also catches a callback that ran twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "operation"}));
    EXPECT_EQ(button->targetGraphic->Tint(), engine::Color::White());
}

}  // namespace
