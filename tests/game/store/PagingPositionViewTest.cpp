/*
 * Checks the row of page dots on its own, without a pager. UpdatePagesCount builds the row from an
 * inactive template, and SetCurrentPage then moves the selected colour along it; the tests read
 * the outcome from pagePositions. The template has to be assigned before the first count is set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "game/store/PagePosition.h"
#include "game/store/PagingPositionView.h"
#include "tests/game/store/StoreScene.h"
#include "tests/support/TestWorld.h"

namespace {

const engine::Color Selected = storetest::DotOn;
const engine::Color Deselected = storetest::DotOff;

class PagingPositionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            engine::GameObject& row = world.CreateGameObjectWith<engine::RectTransform>("Dots", &canvas);
            view = &row.AddComponent<PagingPositionView>();
            view->page = &storetest::MakeDotTemplate(world, canvas);
        });
    }

    std::vector<float> DotXs() const {
        std::vector<float> xs;
        // The cast is unchecked and relies on the dot template being built with a RectTransform.
        for (PagePosition* dot : view->pagePositions)
            xs.push_back(static_cast<engine::RectTransform&>(dot->GetTransform()).anchoredPosition.x);
        return xs;
    }

    squish::testing::TestWorld test;
    PagingPositionView* view = nullptr;
};

TEST_F(PagingPositionViewTest, MakesACentredRowOfTouchingDotsWithTheFirstSelected) {
    view->UpdatePagesCount(3);
    // Three dots of 20 units side by side span 60, so their centres lie at -20, 0 and 20 around
    // the middle of the row.
    EXPECT_EQ(DotXs(), (std::vector<float>{-20, 0, 20}));
    for (PagePosition* dot : view->pagePositions) {
        EXPECT_TRUE(dot->GetGameObject().ActiveSelf());
        EXPECT_EQ(dot->GetTransform().Parent(), &view->GetTransform());
    }
    EXPECT_EQ(view->pagePositions[0]->Image()->color, Selected);
    EXPECT_EQ(view->pagePositions[1]->Image()->color, Deselected);
    EXPECT_EQ(view->pagePositions[2]->Image()->color, Deselected);
    EXPECT_FALSE(view->page->GetGameObject().ActiveSelf()) << "the template itself is never shown";
}

TEST_F(PagingPositionViewTest, SelectingAPageRecoloursOnlyInsideTheRow) {
    view->UpdatePagesCount(2);
    view->SetCurrentPage(1);
    EXPECT_EQ(view->pagePositions[0]->Image()->color, Deselected);
    EXPECT_EQ(view->pagePositions[1]->Image()->color, Selected);
    // The row has pages 0 and 1, so these are the nearest indices outside it. Because page 1 is
    // selected beforehand, treating -1 as the first page would show as a lost colour here.
    for (const int outside : {-1, 2}) {
        view->SetCurrentPage(outside);
        EXPECT_EQ(view->pagePositions[1]->Image()->color, Selected) << outside;
    }
}

TEST_F(PagingPositionViewTest, ACountReplacesTheDotsAndZeroLeavesNone) {
    view->UpdatePagesCount(3);
    view->UpdatePagesCount(0);
    EXPECT_TRUE(view->pagePositions.empty());
    view->SetCurrentPage(0);  // nothing to colour, nothing to fail
    // The list is empty at once, but the children are counted only after a frame has passed, when
    // the destroyed dots have left the row.
    test.Step();
    EXPECT_EQ(view->GetTransform().ChildCount(), 0) << "the old dots are destroyed";
    view->UpdatePagesCount(1);
    EXPECT_EQ(DotXs(), std::vector<float>{0});
}

}  // namespace
