/*
 * Lays out small canvases, collects them into a draw list and checks which graphics appear, in
 * what order and with what rectangle, colour and clip. The list runs from the bottom graphic to
 * the top one, canvas by canvas. CollectUiDrawList replaces the contents of the vector it is
 * given, so a test can pass the same vector again after changing the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

// Reads names through the graphic pointer held in each item, so the world that owns the graphics
// must still be alive.
std::vector<std::string> Names(const std::vector<engine::UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.graphic->GetGameObject().Name());
    return names;
}

TEST(UiDrawList, ListsShownGraphicsBottomFirstAcrossCanvasesBySortOrder) {
    TestWorld test;
    engine::GameObject* hidden = nullptr;
    test.Load([&](engine::World& world) {
        // Created first but sorted at 5, so its popup comes last; creation order alone would put
        // it first.
        engine::RectTransform& top = uitest::MakeCanvas(world, "top", 5);
        uitest::Box(world, "popup", top, {0, 0, 10, 10}).AddComponent<engine::Image>();
        engine::RectTransform& main = uitest::MakeCanvas(world, "main", 0);
        engine::GameObject& panel = uitest::Box(world, "panel", main, {0, 0, 500, 500});
        panel.AddComponent<engine::Image>();
        uitest::Box(world, "title", panel.GetTransform(), {0, 0, 10, 10}).AddComponent<engine::Text>();
        // Has no graphic of its own. Making it inactive must remove the child below it, whereas
        // the bar drops out because its image component is disabled.
        hidden = &uitest::Box(world, "hidden", panel.GetTransform(), {0, 0, 10, 10});
        uitest::Box(world, "under-hidden", hidden->GetTransform(), {0, 0, 10, 10}).AddComponent<engine::Image>();
        uitest::Box(world, "bar", main, {0, 0, 10, 10}).AddComponent<engine::Image>().SetEnabled(false);
        uitest::Box(world, "footer", main, {0, 0, 10, 10}).AddComponent<engine::Image>();
        hidden->SetActive(false);
    });
    std::vector<engine::UiDrawItem> items;
    engine::CollectUiDrawList(test.World(), items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"panel", "title", "footer", "popup"}));

    hidden->SetActive(true);
    // Sorting at -1 is below main's 0, so popup moves to the front. The child of the reactivated
    // object returns after title, its parent's earlier sibling, and before footer.
    test.World().Find("top")->GetComponent<engine::Canvas>()->SetSortingOrder(-1);
    engine::CollectUiDrawList(test.World(), items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"popup", "panel", "title", "under-hidden", "footer"}));
}

TEST(UiDrawList, ItemsCarryScreenRectTintedColourPixelScaleAndClip) {
    TestWorld test;
    // Half the default screen in both directions, so one canvas unit becomes half a pixel.
    test.World().GetScreen().SetSize(540, 960);
    test.Load([&](engine::World& world) {
        engine::RectTransform& canvas = uitest::MakeCanvas(world);
        engine::GameObject& viewport = uitest::Box(world, "viewport", canvas, {100, 100, 400, 400});
        viewport.AddComponent<engine::RectMask>();
        // In canvas units the image starts at 100 + 200 = 300, 100 and measures 400 x 100, which
        // halves to 150, 50, 200, 50. The viewport halves to 50, 50, 200, 200. The image reaches x
        // = 350, past the clip's edge at 250: its rectangle is reported whole and the clip travels
        // beside it.
        auto& image =
            uitest::Box(world, "image", viewport.GetTransform(), {200, 0, 400, 100}).AddComponent<engine::Image>();
        image.color = {1, 0, 0, 1};
        // Tint multiplies the colour channel by channel, alpha included: red 1 * 0.5 and alpha 1 *
        // 0.5, while green and blue stay 0.
        image.SetTint({0.5f, 0.5f, 0.5f, 0.5f});
    });
    std::vector<engine::UiDrawItem> items;
    engine::CollectUiDrawList(test.World(), items);
    ASSERT_EQ(items.size(), 1u);
    const engine::UiDrawItem& item = items[0];
    EXPECT_EQ(item.layout.rect, (engine::Rect{150, 50, 200, 50}));
    EXPECT_EQ(item.layout.pixelScale, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_TRUE(item.layout.clips);
    EXPECT_EQ(item.layout.clip, (engine::Rect{50, 50, 200, 200}));
    EXPECT_EQ(item.color, (engine::Color{0.5f, 0, 0, 0.5f}));
}

TEST(UiDrawList, CollectingAgainAllocatesNothing) {
    TestWorld test;
    test.Load([&](engine::World& world) {
        engine::RectTransform& canvas = uitest::MakeCanvas(world);
        for (int i = 0; i < 20; ++i) {
            engine::GameObject& row = uitest::Box(world, "row", canvas, {0, 40.0f * float(i), 500, 40});
            row.AddComponent<engine::Image>();
            uitest::Box(world, "label", row.GetTransform(), {0, 0, 500, 40}).AddComponent<engine::Text>();
        }
    });
    std::vector<engine::UiDrawItem> items;
    // The first pass may allocate while the buffers grow to 40 items, an image and a text for each
    // of 20 rows. Counting starts after it, so the second pass has to manage with the capacity
    // already there.
    engine::CollectUiDrawList(test.World(), items);
    squish::testing::AllocationScope scope;
    engine::CollectUiDrawList(test.World(), items);
    EXPECT_EQ(items.size(), 40u);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
