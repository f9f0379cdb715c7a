/*
 * Scrolls short lists of strings through a view that shows them in a small set of reused cells,
 * and checks which item each cell shows and where. An item's place is the offset plus its distance
 * from the scroll position times the spacing, here 0.5 + (index - position) * 0.25, and it is
 * visible from 0 to 1. Items and position are given to the view, which passes content, place and a
 * shared context on to its cells. The tests read the cells back as short strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RecyclingScrollView.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

// The tests compare only the address, to see which context a cell was given.
struct Shared {
    int tag = 0;
};

// Records what the view gives it. Its start step resets the placement, as real cells do.
class NumberCell : public engine::RecyclingScrollViewCell<std::string, Shared> {
public:
    void SetContext(Shared* value) override { context = value; }
    void UpdateContent(const std::string& itemData) override { shown = itemData; }
    void UpdatePosition(float value) override { position = value; }

    Shared* context = nullptr;
    std::string shown;
    float position = -1.0f;

protected:
    // Overwrites a place the view may have set already, so the view has to place its cells again
    // after their start.
    void Start() override { position = -1.0f; }
};

class NumberView : public engine::RecyclingScrollView<std::string, Shared> {
public:
    // Setting the items and refreshing go together here, so the cells show the new data without a
    // step.
    void ShowItems(std::vector<std::string> data) {
        SetItems(std::move(data));
        Refresh();
    }
    using RecyclingScrollView::SetContext;
};

class RecyclingScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            engine::GameObject& root = world.CreateGameObject("View");
            view = &root.AddComponent<NumberView>();
            view->cellTemplate = &world.CreateFromBlueprint(
                "Cell", [](engine::GameObject& cell) { cell.AddComponent<NumberCell>(); }, &root.GetTransform());
            view->cellSpacing = 0.25f;
            view->cellOffset = 0.5f;
        });
    }

    // The visible cells as "item@place", in the order the view holds them.
    std::vector<std::string> Visible() const {
        std::vector<std::string> shown;
        for (auto* cell : view->Cells()) {
            if (!cell->IsVisible()) continue;
            auto& number = static_cast<NumberCell&>(*cell);
            // Cuts the number to two decimals without rounding, so 0.375 reads "0.37".
            shown.push_back(number.shown + "@" + std::to_string(number.position).substr(0, 4));
        }
        return shown;
    }

    TestWorld test;
    NumberView* view = nullptr;
};

TEST_F(RecyclingScrollViewTest, PlacesEveryItemInsideTheViewportAndReusesCellsAsItScrolls) {
    EXPECT_FALSE(view->cellTemplate->ActiveSelf()) << "the view's creation step hides the template";
    view->ShowItems({"a", "b", "c"});
    // Places -2 ... 2 lie in [0, 1] at position 0: one cell each, those outside the list hidden.
    ASSERT_EQ(view->Cells().size(), 5u);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"a@0.50", "b@0.75", "c@1.00"}));

    view->UpdatePosition(1.0f);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"a@0.25", "b@0.50", "c@0.75"}));
    view->UpdatePosition(0.5f);  // places -1.5 ... 2.5: four of them
    EXPECT_EQ(Visible(), (std::vector<std::string>{"a@0.37", "b@0.62", "c@0.87"}));
    EXPECT_EQ(view->Cells().size(), 5u) << "cells are reused, not made again";
    // The cells now start at item -1, which is hidden, so the third one shows item 1.
    EXPECT_EQ(view->Cells()[2]->Index(), 1);

    // An empty list hides the cells but keeps them for later use.
    view->ShowItems({});
    EXPECT_TRUE(Visible().empty());
    test.Step();
    for (auto* cell : view->Cells()) EXPECT_FALSE(cell->GetGameObject().IsDestroyed());
}

TEST_F(RecyclingScrollViewTest, LoopWrapsIndicesAroundTheList) {
    view->loop = true;
    view->ShowItems({"a", "b", "c"});
    // The five places hold items -2 to 2; with three items, -2 wraps to 1 ("b") and -1 to 2 ("c").
    EXPECT_EQ(Visible(), (std::vector<std::string>{"b@0.00", "c@0.25", "a@0.50", "b@0.75", "c@1.00"}));
    view->UpdatePosition(-4.0f);
    EXPECT_EQ(view->Cells()[2]->Index(), 2) << "item -4 wraps to 2";
}

TEST_F(RecyclingScrollViewTest, EveryCellHasTheContextBeforeItsStartAndKeepsItsPlaceAfterIt) {
    Shared first, second;
    view->SetContext(&first);
    view->ShowItems({"a", "b"});
    // The cells exist by now, so a new context has to reach them as well as cells made later.
    view->SetContext(&second);
    view->UpdatePosition(0.1f);
    for (auto* cell : view->Cells()) EXPECT_EQ(static_cast<NumberCell*>(cell)->context, &second);

    test.Step(2);  // the cells' start steps run and reset their places; the view places them again
    // At position 0.1 "a" lies at 0.5 - 0.025 = 0.475, cut to 0.47; a cell left as its start step
    // set it would be at -1.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"a@0.47", "b@0.72"}));
}

TEST_F(RecyclingScrollViewTest, ATemplateWithoutACellIsAConfigurationError) {
    engine::GameObject& bare = test.World().CreateFromBlueprint("Bare", [](engine::GameObject&) {});
    view->cellTemplate = &bare;
    // The error comes when cells are needed, not when the template is assigned.
    EXPECT_THROW(view->ShowItems({"a"}), engine::EngineError);
    view->cellSpacing = 0.0f;
    EXPECT_THROW(view->ShowItems({"a"}), engine::EngineError);
}

}  // namespace
