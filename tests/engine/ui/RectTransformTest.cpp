/*
 * Checks where rectangles land on screen, given their anchors, pivot, offset, size and scale and
 * the canvas above them. Scenes are built inside Load, and the tests then change fields and read
 * the result without stepping the world, so layout has to be worked out from current values on
 * each read. Expected rectangles are in screen pixels with the origin at the bottom left. The
 * canvas tests add the scale factor that fits the reference area into windows of other shapes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using squish::testing::TestWorld;
using uitest::AsRect;

// Compares within a thousandth of a pixel, since scaling and anchor fractions leave float
// rounding. The label names the table row that failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// One row of inputs. Anchors are fractions of the parent's size and the pivot a fraction of the
// rectangle's own; sizeDelta is added to the span between the anchors.
struct LayoutCase {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot;
    Vector2 anchoredPosition, sizeDelta;
    Vector2 scale;
    Rect expectedScreen;
};

// A 1000 x 800 parent whose bottom-left corner is at (40, 60) on a canvas of one pixel per unit.
TEST(RectTransform, PlacesItselfByAnchorsPivotOffsetSizeAndScale) {
    // In the stretched row the anchors span 1000 x 800, and -20 leaves 980 x 780, centred at x 40
    // + 10 = 50 and y 60 + 10 = 70. In the top-right row the pivot sits at (1040 - 10, 860 - 10),
    // and taking off 200 x 100 gives (830, 750). Doubling about the centre (540, 460) moves the
    // corner to (440, 360). The mirrored row still expects a positive width.
    const LayoutCase cases[] = {
        {"centred default", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1}, {490, 410, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {1, 1}, {50, 70, 980, 780}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 50}, {1, 1}, {40, 70, 1000, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1, 1}, {830, 750, 200, 100}},
        {"scaled about its pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {2, 2},
         {440, 360, 200, 200}},
        {"scaled about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {1.5f, 2}, {40, 60, 150, 100}},
        {"mirrored", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {-1, 1}, {490, 410, 100, 100}},
    };
    for (const LayoutCase& c : cases) {
        // A new world for each row, so no values carry over from the one before.
        TestWorld test;
        RectTransform* child = nullptr;
        test.Load([&](engine::World& world) {
            RectTransform& canvas = uitest::MakeCanvas(world);
            engine::GameObject& parent = uitest::Box(world, "parent", canvas, {40, 60, 1000, 800});
            child = &AsRect(world.CreateGameObjectWith<RectTransform>("child", &parent.GetTransform()));
        });
        // Set after loading and read with no step between, so the screen rectangle must reflect
        // these writes directly.
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.anchoredPosition;
        child->sizeDelta = c.sizeDelta;
        child->SetLocalScale({c.scale.x, c.scale.y, 1});
        ExpectRect(child->ScreenRect(), c.expectedScreen, c.label);
    }
}

// The corner is minus pivot times size: -0.25 * 300 = -75 and -0.5 * 200 = -100. If the 1.2 scale
// counted, the size would read 360 x 240.
TEST(RectTransform, OwnRectIsRelativeToThePivotAndIgnoresScale) {
    TestWorld test;
    RectTransform* cell = nullptr;
    test.Load([&](engine::World& world) {
        RectTransform& canvas = uitest::MakeCanvas(world);
        engine::GameObject& parent = uitest::Box(world, "parent", canvas, {0, 0, 300, 200});
        cell = &AsRect(world.CreateGameObjectWith<RectTransform>("cell", &parent.GetTransform()));
    });
    cell->Stretch();
    cell->pivot = {0.25f, 0.5f};
    cell->SetLocalScale({1.2f, 1.2f, 1.2f});
    ExpectRect(cell->Rect(), {-75, -100, 300, 200}, "fills its 300 x 200 parent");
}

struct ScreenCase {
    int width, height;
    float expectedScale;
    Rect expectedReferenceArea;
};

// The whole 1080 x 1920 reference area always fits, centred, whatever the window's shape.
TEST(Canvas, ScalesTheReferenceAreaToFitTheScreen) {
    // The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 that is 1080 /
    // 1920 = 0.5625, so the area is 607.5 wide and starts at (1920 - 607.5) / 2 = 656.25.
    const ScreenCase cases[] = {
        {1080, 1920, 1.0f, {0, 0, 1080, 1920}},
        {540, 960, 0.5f, {0, 0, 540, 960}},
        {2160, 1920, 1.0f, {540, 0, 1080, 1920}},  // wider: matches the height
        {1080, 2400, 1.0f, {0, 240, 1080, 1920}},  // taller: matches the width
        {1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}},
    };
    for (const ScreenCase& c : cases) {
        TestWorld test;
        test.World().GetScreen().SetSize(c.width, c.height);
        engine::Canvas* canvas = nullptr;
        RectTransform* area = nullptr;
        test.Load([&](engine::World& world) {
            RectTransform& root = uitest::MakeCanvas(world);
            canvas = root.GetGameObject().GetComponent<engine::Canvas>();
            area = &AsRect(world.CreateGameObjectWith<RectTransform>("area", &root));
            // Only the size is set; the default anchors and pivot centre the area on the canvas.
            area->sizeDelta = {1080, 1920};
        });
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.expectedScale) << label;
        ExpectRect(area->ScreenRect(), c.expectedReferenceArea, label);
        // The canvas itself covers the whole window, including the strips beside the reference
        // area.
        ExpectRect(canvas->GetRectTransform().ScreenRect(), Rect(0, 0, float(c.width), float(c.height)), label);
    }
}

TEST(RectTransform, FollowsScreenAndParentChangesAtOnce) {
    TestWorld test;
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
    test.Load([&](engine::World& world) {
        RectTransform& canvas = uitest::MakeCanvas(world);
        parent = &AsRect(uitest::Box(world, "parent", canvas, {0, 0, 200, 200}));
        child = &AsRect(world.CreateGameObjectWith<RectTransform>("child", parent));
        child->Stretch();
    });
    // The child is stretched, so it takes the parent's new size although none of its own fields
    // changed.
    parent->sizeDelta = {400, 100};
    ExpectRect(child->ScreenRect(), {0, 0, 400, 100}, "parent resized");
    // Half the reference size gives a scale of 0.5, so 400 x 100 units become 200 x 50 pixels.
    test.World().GetScreen().SetSize(540, 960);
    ExpectRect(child->ScreenRect(), {0, 0, 200, 50}, "screen halved");
}

TEST(RectTransform, IsNowhereOnScreenWithoutAnEnabledCanvas) {
    TestWorld test;
    RectTransform* loose = nullptr;
    RectTransform* underDisabled = nullptr;
    test.Load([&](engine::World& world) {
        engine::GameObject& plain = world.CreateGameObject("plain");
        // Its parent is a plain object, so no canvas exists anywhere above it.
        loose = &AsRect(world.CreateGameObjectWith<RectTransform>("loose", &plain.GetTransform()));
        RectTransform& canvas = uitest::MakeCanvas(world, "off");
        // A disabled canvas counts as none: the box below it has no root canvas and no place on
        // screen.
        canvas.GetGameObject().GetComponent<engine::Canvas>()->SetEnabled(false);
        underDisabled = &AsRect(uitest::Box(world, "box", canvas, {0, 0, 10, 10}));
    });
    EXPECT_FALSE(loose->ScreenLayoutOf().onCanvas);
    EXPECT_FLOAT_EQ(loose->Rect().width, 100.0f) << "its own size still stands";
    EXPECT_FALSE(underDisabled->ScreenLayoutOf().onCanvas);
    EXPECT_EQ(underDisabled->RootCanvas(), nullptr);
}

TEST(RectTransform, CopiesKeepTheirRectValues) {
    TestWorld test;
    engine::GameObject* original = nullptr;
    engine::GameObject* copy = nullptr;
    test.Load([&](engine::World& world) {
        RectTransform& canvas = uitest::MakeCanvas(world);
        original = &world.CreateFromBlueprintWith<RectTransform>(
            "cell", [](engine::GameObject&) {}, &canvas);
        RectTransform& rect = AsRect(*original);
        // The values differ from field to field, so a copy that mixed two of them up would show.
        // The offset carries a z of 7 as well, which the comparison includes.
        rect.anchorMin = {0.1f, 0.2f};
        rect.anchorMax = {0.3f, 0.4f};
        rect.pivot = {0, 1};
        rect.anchoredPosition = {5, 6, 7};
        rect.sizeDelta = {8, 9};
        // Copied under the same parent: anchors depend on the parent, so equal fields give an
        // equal screen rectangle only there.
        copy = &world.Instantiate(*original, &canvas);
    });
    const RectTransform& a = AsRect(*original);
    const RectTransform& b = AsRect(*copy);
    EXPECT_EQ(b.anchorMin, a.anchorMin);
    EXPECT_EQ(b.anchorMax, a.anchorMax);
    EXPECT_EQ(b.pivot, a.pivot);
    EXPECT_EQ(b.anchoredPosition, a.anchoredPosition);
    EXPECT_EQ(b.sizeDelta, a.sizeDelta);
    ExpectRect(b.ScreenRect(), a.ScreenRect(), "same place");
}

}  // namespace
