#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/GameController.h"
#include "game/store/AllSlimesStoreViewController.h"
#include "game/store/StoreViewController.h"
#include "tests/game/store/StoreScene.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using storetest::Id;

// The main screen's carousel (cells of data index k at screen x 540 + 100 (k - position), y 1560) and the
// showcase below it (slime k of the page on screen at x 240 + 100 k, y 960), both with their controllers, over
// a catalogue of slimes "slime-0" ... The carousel makes five cells while it fills at position 0.
class StoreViewControllerTest : public ::testing::Test {
protected:
    // A new world each time: the game controller would survive a scene load.
    void Start(int slimes, int defaultIndex = 0, std::optional<std::string> storedId = std::nullopt) {
        test.reset();
        catalogue = storetest::MakeCatalogue(slimes);
        prefs.Store().SetString("LastSelectedItemId", storedId.value_or(""));
        test = std::make_unique<squish::testing::TestWorld>();
        test->Load([&](engine::World& world) {
            localization.AddTo(world);
            world.CreateGameObject("GameController").AddComponent<GameController>().slimes = catalogue.get();
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            engine::GameObject& top = world.CreateGameObjectWith<engine::RectTransform>("Top", &canvas);
            uitest::AsRect(top).anchoredPosition = {0, 600, 0};
            carousel = storetest::MakeCarousel(world, top.GetTransform());
            mainController = &carousel.viewport->AddComponent<StoreViewController>();
            mainController->scroll = carousel.scroll;
            mainController->defaultSlimeData = catalogue->slimes.at(static_cast<std::size_t>(defaultIndex)).get();

            showcase = storetest::MakeShowcase(world, canvas);
            showcaseController = &showcase.scroll->GetGameObject().AddComponent<AllSlimesStoreViewController>();
            showcaseController->scroll = showcase.scroll;
        });
        test->Step();
    }

    int Highlighted() const { return carousel.scroll->Context()->SelectedIndex; }

    squish::testing::ScopedPreferences prefs;
    storetest::PickerEvents events;
    std::unique_ptr<SlimesData> catalogue;
    storetest::Localization localization;
    std::unique_ptr<squish::testing::TestWorld> test;
    storetest::Carousel carousel;
    storetest::Showcase showcase;
    StoreViewController* mainController = nullptr;
    AllSlimesStoreViewController* showcaseController = nullptr;
};

// The carousel makes only five cells while it fills; a pick beyond them, or one stored at any index, must still
// be selected once and shown, and an id that names no slime must not leave the toy with nothing selected.
TEST_F(StoreViewControllerTest, StartSelectsAndHighlightsTheStoredSlimeOrElseTheDefault) {
    struct Case {
        const char* what;
        int defaultIndex;
        std::optional<std::string> storedId;
        int expected;
    };
    const std::vector<Case> cases = {
        {"fresh install: the default", 0, std::nullopt, 0},
        {"a default inside the five cells", 4, std::nullopt, 4},
        {"a default beyond the cells made", 7, std::nullopt, 7},
        {"a stored id among the first cells", 0, "slime-2", 2},
        {"a stored id beyond them", 0, "slime-9", 9},
        {"an unknown stored id", 3, "SLIME-2", 3},
    };
    for (const Case& c : cases) {
        events.log.clear();
        Start(12, c.defaultIndex, c.storedId);
        const std::vector<std::string> once = {"selected:" + Id(c.expected)};
        EXPECT_EQ(events.log, once) << c.what;
        EXPECT_EQ(Highlighted(), c.expected) << c.what;
        const StoreItemView* shown = storetest::CellShowing(*carousel.scroll, c.expected);
        ASSERT_NE(shown, nullptr) << c.what;
        EXPECT_TRUE(shown->isSelected) << c.what;
        test->Step(3);
        EXPECT_EQ(events.log, once) << c.what << ": once";
        EXPECT_EQ(GameController::SelectedSlimeId(), Id(c.expected)) << c.what;
    }
}

// The showcase here starts in the same frame as the carousel, after it, as an opened popup's would.
TEST_F(StoreViewControllerTest, TheShowcaseOpensOnThePageOfThePick) {
    Start(17, 0, Id(9));
    EXPECT_FLOAT_EQ(showcase.controller->Position(), 1.0f);
}

TEST_F(StoreViewControllerTest, ACarouselPressSelectsThatSlimeEveryTimeWithoutForcing) {
    Start(12);
    events.log.clear();
    uitest::Tap(*test, {640, 1560});
    test->StepSeconds(1.0f);
    uitest::Tap(*test, {540, 1560});  // the same slime, now at the centre
    EXPECT_EQ(events.log, (std::vector<std::string>{"selected:slime-1", "selected:slime-1"}));
    EXPECT_EQ(Highlighted(), 1);
}

TEST_F(StoreViewControllerTest, AShowcasePressSelectsThenMovesTheCarouselToTheSameSlime) {
    Start(17);
    events.log.clear();
    showcase.controller->ScrollTo(1, 0.0f);
    test->Step(2);
    uitest::Tap(*test, {240 + 200, 960});  // the third slime of the second page
    EXPECT_EQ(events.log, (std::vector<std::string>{"selected:" + Id(9), "forced:9"}));
    EXPECT_EQ(Highlighted(), 9);
    EXPECT_FLOAT_EQ(carousel.controller->Position(), 9.0f);
    ASSERT_NE(storetest::CellShowing(*carousel.scroll, 9), nullptr);
}

TEST_F(StoreViewControllerTest, UpdateScrollShowsANewCatalogueSlimeAtTheEndOfBothPickers) {
    Start(14);
    catalogue->slimes.push_back(storetest::MakeSlime(20));
    EXPECT_EQ(carousel.scroll->ItemsSource().size(), 14u) << "the lists are snapshots";
    GameEventsSystem<StoreViewControllerEvent, bool>::Instance().Raise(StoreViewControllerEvent::UpdateScroll, true);

    ASSERT_EQ(carousel.scroll->ItemsSource().size(), 15u);
    EXPECT_EQ(carousel.scroll->ItemsSource().back().VisualData.localization.key, storetest::Key(20));
    const auto& pages = showcase.scroll->ItemsSource();
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages.back().items.size(), 1u);
    EXPECT_EQ(pages.back().items.back().VisualData.localization.key, storetest::Key(20));
}

}  // namespace

namespace {

// The icons picture each slime's own material, so a user slime's look shows in both pickers: after a look changes
// (its material replaced) and the pickers are rebuilt, the changed slime's cells name the new material.
TEST_F(StoreViewControllerTest, BothPickersIconsPictureTheirSlimesMaterialAndFollowAChangedLook) {
    Start(3);
    for (const SlimeDataRef& slime : catalogue->slimes) slime->slime.material = std::make_shared<engine::Material>();
    auto changed = std::make_shared<engine::Material>();
    changed->pattern = engine::SurfacePattern::Swirl;
    GameEventsSystem<StoreViewControllerEvent, bool>::Instance().Raise(StoreViewControllerEvent::UpdateScroll, true);
    catalogue->slimes[1]->slime.material = changed;
    GameEventsSystem<StoreViewControllerEvent, bool>::Instance().Raise(StoreViewControllerEvent::UpdateScroll, true);
    test->Step();

    PageScrollItemView* page = storetest::PageShowing(*showcase.scroll, 0);
    ASSERT_NE(page, nullptr);
    const StoreScrollView* rows = page->GetComponent<StoreScrollView>();
    for (int k = 0; k < 3; ++k) {
        const engine::MaterialRef& own = catalogue->slimes[static_cast<std::size_t>(k)]->slime.material;
        for (const StoreScrollView* picker : {static_cast<const StoreScrollView*>(carousel.scroll), rows}) {
            const StoreItemView* cell = storetest::CellShowing(*picker, k);
            ASSERT_NE(cell, nullptr) << k;
            EXPECT_EQ(cell->storeItemViewData.icon->material, own) << k;
            EXPECT_EQ(cell->storeItemViewData.icon->sprite->name, "icon-" + std::to_string(k))
                << "the designer's sprite stays the fallback";
        }
    }
}

}  // namespace
