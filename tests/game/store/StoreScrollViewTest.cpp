/*
 * Drives a carousel of slimes by taps, drags and forced selections, and compares three results
 * that can move separately: the presses the handler saw, the highlighted index and the scroll
 * position. SetUp loads the scene, adds the handler, then fills in the data and steps once so that
 * cells exist before a test looks them up. Highlighting is checked at once, while scrolling after
 * a press needs time to pass. The last test leaves the fixture aside and places a single cell
 * directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/PointerDispatcher.h"
#include "tests/game/store/StoreScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using storetest::CellShowing;
using storetest::Placed;
using storetest::SelectedScale;

// Matches the scale the cell blueprint gives a slime that is not selected.
const engine::Vector3 PlainScale{1, 1, 1};

// A carousel of 20 slimes whose handler records each press and accepts it unless told otherwise. Cells of
// data index k lie at screen x 540 + 100 (k - position).
class StoreScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            localization.AddTo(world);
            carousel = storetest::MakeCarousel(world, uitest::MakeCanvas(world));
        });
        scroll().onItemSelected.Add(
            engine::Delegate<bool(StoreItemViewContext&)>::Lambda(this, [this](StoreItemViewContext& context) {
                presses.push_back(context.SelectedIndex);
                // Read through the fixture at each press, so a test can change the answer after
                // SetUp.
                return accept;
            }));
        scroll().UpdateData(storetest::Records(20));
        test.Step();
    }

    StoreScrollView& scroll() { return *carousel.scroll; }
    float Position() const { return carousel.controller->Position(); }
    // Uses the current scroll position, so it works after scrolling too: at position 0 item 2 is
    // tapped at x 740. The item must be on screen.
    void TapItem(int index) { uitest::Tap(test, {540.0f + 100.0f * (static_cast<float>(index) - Position()), 960}); }
    int Highlighted() const { return carousel.scroll->Context()->SelectedIndex; }

    squish::testing::TestWorld test;
    storetest::Localization localization;
    storetest::Carousel carousel;
    std::vector<int> presses;
    bool accept = true;
};

TEST_F(StoreScrollViewTest, CellsShowTheirSlimeAndTheSelectedOneIsScaled) {
    for (int k = 0; k <= 2; ++k) {
        StoreItemView* cell = CellShowing(scroll(), k);
        ASSERT_NE(cell, nullptr) << k;
        // Cells lie 0.25 apart on an extent of 100 + 300, which makes 100 units per index.
        EXPECT_FLOAT_EQ(Placed(*cell).x, 100.0f * static_cast<float>(k));
        EXPECT_EQ(cell->storeItemViewData.icon->sprite->name, "icon-" + std::to_string(k));
        EXPECT_EQ(cell->storeItemViewData.title->GetText(), storetest::Name(k));
        EXPECT_EQ(cell->GetTransform().LocalScale(), k == 0 ? SelectedScale : PlainScale)
            << "index 0 is the selected one until a press";
    }
    // Item 3 would stand at 0.5 + 3 * 0.25 = 1.25, past the end at 1, while item 2 at exactly 1.0
    // still shows.
    EXPECT_EQ(CellShowing(scroll(), 3), nullptr) << "beyond the viewport's end";
}

TEST_F(StoreScrollViewTest, AnAcceptedPressHighlightsAndScrollsToTheCell) {
    TapItem(2);
    EXPECT_EQ(presses, std::vector<int>{2});
    EXPECT_EQ(Highlighted(), 2);
    EXPECT_EQ(CellShowing(scroll(), 2)->GetTransform().LocalScale(), SelectedScale);
    EXPECT_EQ(CellShowing(scroll(), 0)->GetTransform().LocalScale(), PlainScale);
    // The highlight above is immediate, but the scroll is animated and needs this time to arrive.
    test.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Position(), 2.0f);
    EXPECT_FLOAT_EQ(Placed(*CellShowing(scroll(), 2)).x, 0.0f) << "the pressed cell now sits at the cell offset";
}

TEST_F(StoreScrollViewTest, ARejectedPressLeavesHighlightAndScrollAlone) {
    accept = false;
    TapItem(1);
    ASSERT_EQ(presses, std::vector<int>{1}) << "handlers see the pressed index";
    // Gives a scroll the time it would need, so the position check below cannot pass merely by
    // being early.
    test.StepSeconds(0.5f);
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_EQ(scroll().Context()->itemView, CellShowing(scroll(), 1)) << "the pressed cell is still remembered";
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    EXPECT_EQ(CellShowing(scroll(), 0)->GetTransform().LocalScale(), SelectedScale);
}

TEST_F(StoreScrollViewTest, WithoutScrollingToSelectedItemsOnlyTheHighlightMoves) {
    scroll().shouldScrollToSelectedItem = false;
    TapItem(1);
    test.StepSeconds(0.5f);
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    // The flag also holds back a forced selection, which otherwise jumps to its item.
    scroll().ForcePressCell({.index = 2, .storeView = nullptr});
    EXPECT_EQ(Highlighted(), 2);
    EXPECT_EQ(CellShowing(scroll(), 2)->GetTransform().LocalScale(), SelectedScale);
    EXPECT_FLOAT_EQ(Position(), 0.0f);
}

TEST_F(StoreScrollViewTest, AForcedSelectionLandsInTheSameFrameWithoutAPress) {
    StoreItemView* someCell = CellShowing(scroll(), 1);
    // No step follows before the checks: position, cells and scales must be up to date when the
    // call returns.
    scroll().ForcePressCell({.index = 12, .storeView = someCell});
    EXPECT_FLOAT_EQ(Position(), 12.0f);
    StoreItemView* cell = CellShowing(scroll(), 12);
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(Placed(*cell).x, 0.0f);
    EXPECT_EQ(cell->GetTransform().LocalScale(), SelectedScale);
    // The context keeps the cell that was passed in, not the one that now shows item 12.
    EXPECT_EQ(scroll().Context()->itemView, someCell);
    EXPECT_TRUE(presses.empty());
}

TEST_F(StoreScrollViewTest, SettlingByADragSelectsNothing) {
    // The drag starts on the cell of item 2, so its button sees the press first.
    test.QueueTouch(0, {740, 960}, TouchPhase::Began);
    test.Step();
    // The finger moves 300 of 1000 units, and a full width counts as four items, so the drag alone
    // covers 1.2 items.
    for (const float x : {700.0f, 600.0f, 440.0f}) {
        test.QueueTouch(0, {x, 960}, TouchPhase::Moved);
        test.Step();
    }
    test.QueueTouch(0, {440, 960}, TouchPhase::Ended);
    test.StepSeconds(2.0f);
    // The finger lifts without a pause and may carry the carousel on, so the test asks for at
    // least one item and, below, a whole number, not a fixed item.
    EXPECT_GE(Position(), 1.0f) << "the carousel moved and settled";
    EXPECT_FLOAT_EQ(Position(), static_cast<float>(static_cast<int>(Position())));
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(Highlighted(), 0);
}

// The placement of one cell along the axis, through a carousel whose content is 300 units wide and high.
TEST(StoreItemView, PlacesItselfByItsExtentAlongTheCarouselAxis) {
    struct Case {
        bool horizontal, reversed;
        float position;
        engine::Vector3 expected;
    };
    // Extent 300 + 100 across, 300 + 50 up.
    for (const Case& c : {Case{true, false, 0.75f, {100, 0, 0}}, Case{true, false, 0.5f, {0, 0, 0}},
                          Case{true, true, 0.25f, {100, 0, 0}}, Case{false, false, 1.0f, {0, 175, 0}},
                          Case{false, true, 1.0f, {0, -175, 0}}}) {
        // Each case gets a fresh world, since the axis is set before the data arrives.
        squish::testing::TestWorld test;
        StoreScrollView* scroll = nullptr;
        test.Load([&](engine::World& world) {
            storetest::Carousel carousel = storetest::MakeCarousel(world, uitest::MakeCanvas(world));
            uitest::AsRect(carousel.scroll->GetGameObject()).sizeDelta = {300, 300};
            carousel.scroll->isHorizontal = c.horizontal;
            scroll = carousel.scroll;
        });
        scroll->UpdateData(storetest::Records(1));
        test.Step();
        auto* cell = static_cast<StoreItemView*>(scroll->Cells().front());
        // Width and height differ so that using the wrong axis shows up in the result.
        cell->storeItemViewData.size = {100, 50};
        cell->shouldReversePositioning = c.reversed;
        // Called directly and with no step afterwards, so the carousel does not place the cell
        // again. The offset is the distance from 0.5 times the extent: 0.25 * 400 = 100 across and
        // 0.5 * 350 = 175 up, with the sign turned when reversed.
        cell->UpdatePosition(c.position);
        EXPECT_EQ(Placed(*cell), c.expected) << c.horizontal << c.reversed << c.position;
    }
}

}  // namespace
