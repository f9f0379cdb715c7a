/*
 * Checks how a pager splits slimes into pages of seven, places those pages, turns presses into
 * catalogue indices and keeps its dots in step. SetUp builds the scene but loads no slimes, so a
 * test calls Fill first, and GoToPage before it taps or measures another page, because the lookups
 * find only visible pages and cells. Taps enter through the test world as touches and come back
 * through the handler into presses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/store/StoreScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using storetest::PageShowing;
using storetest::SelectedScale;

// A showcase whose handler records the catalogue index of each press. Slime k of the page on screen lies at
// screen x 240 + 100 k.
class PageScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            localization.AddTo(world);
            showcase = storetest::MakeShowcase(world, uitest::MakeCanvas(world));
        });
        scroll().onItemSelected.Add(
            engine::Delegate<bool(StoreItemViewContext&)>::Lambda(this, [this](StoreItemViewContext& context) {
                presses.push_back(context.SelectedIndex);
                // Accepting the press lets the mark move to the pressed slime.
                return true;
            }));
    }

    PageScrollView& scroll() { return *showcase.scroll; }
    void Fill(int slimes) {
        scroll().UpdateData(storetest::Records(slimes));
        test.Step();
    }
    void GoToPage(int page) {
        // A duration of zero jumps instead of animating, so two steps are enough before the page
        // is read.
        showcase.controller->ScrollTo(page, 0.0f);
        test.Step(2);
    }
    // The scale of slime k of the page on screen.
    engine::Vector3 ScaleOnPage(int page, int k) {
        // The page must be on screen, or PageShowing returns null here. The index k counts within
        // the page, not the catalogue: slime 9 is k = 2 of page 1.
        auto* carousel = PageShowing(scroll(), page)->GetComponent<StoreScrollView>();
        return storetest::CellShowing(*carousel, k)->GetTransform().LocalScale();
    }
    engine::Color DotColor(int page) const { return showcase.dots->pagePositions.at(page)->Image()->color; }

    squish::testing::TestWorld test;
    storetest::Localization localization;
    storetest::Showcase showcase;
    std::vector<int> presses;
};

TEST_F(PageScrollViewTest, SplitsTheSlimesIntoFullPagesAndARestWithOneDotEach) {
    struct Case {
        int slimes;
        std::vector<std::size_t> pageSizes;
    };
    // One view is refilled for all the cases, so going from 14 slimes to none also checks that old
    // pages and dots disappear, and 3 that they come back.
    for (const Case& c : {Case{17, {7, 7, 3}}, Case{14, {7, 7}}, Case{0, {}}, Case{3, {3}}}) {
        Fill(c.slimes);
        const auto& pages = scroll().ItemsSource();
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // sizes by the actual page count.
        ASSERT_EQ(pages.size(), c.pageSizes.size()) << c.slimes;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].items.size(), c.pageSizes[i]) << c.slimes;
            EXPECT_EQ(pages[i].pageNumber, static_cast<int>(i));
            EXPECT_EQ(pages[i].defaultCountItemsOnPage, 7);
            EXPECT_EQ(pages[i].items.front().VisualData.localization.key, storetest::Key(static_cast<int>(i) * 7));
        }
        EXPECT_EQ(showcase.dots->pagePositions.size(), c.pageSizes.size());
        EXPECT_EQ(PageShowing(scroll(), 0) != nullptr, c.slimes > 0) << "no slimes, no page";
    }
}

TEST_F(PageScrollViewTest, PagesArePlacedByTheirWidthPlusThePageSize) {
    Fill(10);
    PageScrollItemView* page = PageShowing(scroll(), 0);
    // Reads the position afresh at each call, so it can be compared before and after the move.
    auto x = [page] { return static_cast<engine::RectTransform&>(page->GetTransform()).anchoredPosition.x; };
    EXPECT_FLOAT_EQ(x(), 0.0f) << "placed at 0.5 by the pager";
    // (1.0 - 0.5) * 840 = 420.
    page->UpdatePosition(1.0f);
    EXPECT_FLOAT_EQ(x(), 420.0f);  // extent 800 + 40
}

TEST_F(PageScrollViewTest, APressOnAPageArrivesAsACatalogueIndexAndOnlyThePickedSlimeIsMarked) {
    Fill(17);
    const auto markedOnPage = [this](int page) {
        std::vector<int> marked;
        // The sizes 7 and 3 belong to Fill(17). Asking page 2 for k = 3 would dereference a null
        // cell.
        for (int k = 0; k < (page < 2 ? 7 : 3); ++k)
            if (ScaleOnPage(page, k) == SelectedScale) marked.push_back(k);
        return marked;
    };
    EXPECT_TRUE(markedOnPage(0).empty()) << "nothing is picked yet";

    GoToPage(1);
    uitest::Tap(test, {240 + 200, 960});  // the third slime of the second page
    EXPECT_EQ(markedOnPage(1), std::vector<int>{2});
    GoToPage(2);
    uitest::Tap(test, {240 + 100, 960});  // the second slime of the third page
    // The index is seven times the page plus the place on it: 7 + 2 = 9 and 14 + 1 = 15.
    EXPECT_EQ(presses, (std::vector<int>{9, 15}));
    EXPECT_EQ(markedOnPage(2), std::vector<int>{1});

    // A pick made elsewhere moves the mark to whichever page shows it, and off every other.
    scroll().MarkSelected(3);
    GoToPage(0);
    EXPECT_EQ(markedOnPage(0), std::vector<int>{3});
    GoToPage(2);
    EXPECT_TRUE(markedOnPage(2).empty());
}

TEST_F(PageScrollViewTest, ThePageThePagerSettlesOnColoursItsDotAndRebuildingGoesBackToTheFirst) {
    Fill(17);
    ASSERT_EQ(showcase.dots->pagePositions.size(), 3u);
    EXPECT_EQ(DotColor(0), storetest::DotOn);
    EXPECT_EQ(DotColor(1), storetest::DotOff);

    // A drag of more than half a page to the left, starting on a slime, held still before the finger lifts.
    test.QueueTouch(0, {540, 960}, TouchPhase::Began);
    test.Step();
    // The finger travels 500 of the pager's 800 units, 0.625 of a page, so the nearest whole page
    // is 1.
    for (const float x : {500.0f, 300.0f, 40.0f}) {
        test.QueueTouch(0, {x, 960}, TouchPhase::Moved);
        test.Step();
    }
    for (int i = 0; i < 30; ++i) {
        test.QueueTouch(0, {40, 960}, TouchPhase::Stationary);
        test.Step();
    }
    test.QueueTouch(0, {40, 960}, TouchPhase::Ended);
    test.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(showcase.controller->Position(), 1.0f);
    EXPECT_EQ(scroll().Context()->SelectedIndex, 1);
    EXPECT_EQ(DotColor(0), storetest::DotOff);
    EXPECT_EQ(DotColor(1), storetest::DotOn);
    EXPECT_TRUE(presses.empty()) << "a drag is not a press";

    // The count stays at 17, so the return to page 0 comes from the new data alone, not from a
    // page that ceased to exist.
    Fill(17);
    test.Step();
    EXPECT_FLOAT_EQ(showcase.controller->Position(), 0.0f);
    EXPECT_EQ(scroll().Context()->SelectedIndex, 0);
    EXPECT_EQ(DotColor(0), storetest::DotOn);
}

}  // namespace
