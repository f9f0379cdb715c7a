#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/storage/AssetsFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollPositionController.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SlimesData.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/LocalizationManager.h"
#include "game/store/PagePosition.h"
#include "game/store/PageScrollItemView.h"
#include "game/store/PageScrollView.h"
#include "game/store/PagingPositionView.h"
#include "game/store/StoreItemView.h"
#include "game/store/StoreScrollView.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/TemporaryFolder.h"

// Scenes for the slime pickers, built as the designers would. At the default screen one canvas unit is one
// pixel, and the canvas centre is (540, 960).
namespace storetest {

// The scale the carousel and the showcase give the slime that is picked.
inline const engine::Vector3 SelectedScale{1.2f, 1.2f, 1.2f};

// Every toast asked for, as its text (the localization key where the scene loads no table).
class Toasts {
public:
    Toasts() { Channel().Subscribe<&Toasts::On>(FlowControllerEvent::ShowToast, this); }
    ~Toasts() { Channel().UnSubscribe<&Toasts::On>(FlowControllerEvent::ShowToast, this); }
    Toasts(const Toasts&) = delete;
    Toasts& operator=(const Toasts&) = delete;
    std::vector<std::string> shown;

private:
    static GameEventsSystem<FlowControllerEvent, std::string>& Channel() {
        return GameEventsSystem<FlowControllerEvent, std::string>::Instance();
    }
    void On(const std::string& text) { shown.push_back(text); }
};

inline engine::SpriteRef Icon(int k) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "icon-" + std::to_string(k);
    return sprite;
}
inline std::string Key(int k) { return "Slime_" + std::to_string(k); }
inline std::string Name(int k) { return "Name " + std::to_string(k); }

inline std::vector<StoreItemAccumulatedVisualData> Records(int count) {
    std::vector<StoreItemAccumulatedVisualData> records;
    for (int k = 0; k < count; ++k)
        records.push_back({.VisualData = {.icon = Icon(k), .localization = {Key(k)}}, .material = {}});
    return records;
}

// A localization table naming slimes 0 ... 29, loaded by a manager in the scene being built.
class Localization {
public:
    Localization() {
        std::string items;
        for (int k = 0; k < 30; ++k)
            items += std::string(k ? "," : "") + R"({"key": ")" + Key(k) + R"(", "value": ")" + Name(k) + R"("})";
        folder.Write("eng.json", R"({"items": [)" + items + "]}");
    }
    void AddTo(engine::World& world) const {
        world.Get<engine::AssetsFolder>().SetRoot(folder.Path());
        world.CreateGameObject("Localization").AddComponent<LocalizationManager>().LoadLocalizedText("eng.json");
    }

private:
    squish::testing::TemporaryFolder folder;
};

// A cell that fills its parent (100 units square in these scenes), with an icon and a title over its whole
// rectangle. Its extent along the axis is 100 + extra: with 300 and a cell spacing of 0.25 cells lie 100 apart.
inline engine::Blueprint CellBlueprint(float extra = 300) {
    return [extra](engine::GameObject& cell) {
        engine::World& world = cell.GetWorld();
        uitest::AsRect(cell).Stretch();
        auto& view = cell.AddComponent<StoreItemView>();
        cell.AddComponent<engine::Image>();
        view.storeItemViewData.selectionButton = &cell.AddComponent<engine::Button>();
        engine::GameObject& icon = world.CreateGameObjectWith<engine::RectTransform>("Icon", &cell.GetTransform());
        uitest::AsRect(icon).Stretch();
        view.storeItemViewData.icon = &icon.AddComponent<engine::Image>();
        engine::GameObject& title = world.CreateGameObjectWith<engine::RectTransform>("Title", &cell.GetTransform());
        uitest::AsRect(title).Stretch();
        view.storeItemViewData.title = &title.AddComponent<engine::Text>();
        view.storeItemViewData.size = {extra, extra};
        view.scaleOnSelected = 1.2f;
        view.scaleOnNotSelected = 1.0f;
    };
}

struct Carousel {
    engine::GameObject* viewport = nullptr;
    engine::ScrollPositionController* controller = nullptr;
    StoreScrollView* scroll = nullptr;
};

// A viewport `width` x 300 centred on `parent` that catches drags (a drag across it moves four items), holding
// a 100 x 100 content area at its centre where the cells are placed: item at the cell offset in the centre.
inline Carousel MakeCarousel(engine::World& world, engine::Transform& parent, float width = 1000) {
    Carousel carousel;
    carousel.viewport = &world.CreateGameObjectWith<engine::RectTransform>("Viewport", &parent);
    uitest::AsRect(*carousel.viewport).sizeDelta = {width, 300};
    carousel.viewport->AddComponent<engine::Image>();
    carousel.controller = &carousel.viewport->AddComponent<engine::ScrollPositionController>();
    carousel.controller->scrollSensitivity = 4.0f;
    carousel.controller->snap.duration = 0.2f;
    engine::GameObject& content =
        world.CreateGameObjectWith<engine::RectTransform>("Content", &carousel.viewport->GetTransform());
    carousel.scroll = &content.AddComponent<StoreScrollView>();
    carousel.scroll->scrollPositionController = carousel.controller;
    carousel.scroll->cellTemplate =
        &world.CreateFromBlueprintWith<engine::RectTransform>("Cell", CellBlueprint(), &content.GetTransform());
    carousel.scroll->cellSpacing = 0.25f;
    carousel.scroll->cellOffset = 0.5f;
    return carousel;
}

// The visible cell that shows this data index, or null.
inline StoreItemView* CellShowing(const StoreScrollView& scroll, int index) {
    for (auto* cell : scroll.Cells())
        if (cell->IsVisible() && cell->Index() == index) return static_cast<StoreItemView*>(cell);
    return nullptr;
}

inline engine::Vector3 Placed(const StoreItemView& cell) {
    return static_cast<const engine::RectTransform&>(cell.GetTransform()).anchoredPosition;
}

inline const engine::Color DotOn{1, 0, 0, 1};
inline const engine::Color DotOff{0, 0, 1, 1};

// An inactive dot 20 units wide, coloured DotOn when selected and DotOff otherwise.
inline PagePosition& MakeDotTemplate(engine::World& world, engine::Transform& parent) {
    engine::GameObject& dot = world.CreateFromBlueprintWith<engine::RectTransform>(
        "Dot",
        [](engine::GameObject& object) {
            uitest::AsRect(object).sizeDelta = {20, 20};
            auto& position = object.AddComponent<PagePosition>();
            position.selectedColor = DotOn;
            position.deselectedColor = DotOff;
            position.iconImage = &object.AddComponent<engine::Image>();
        },
        &parent);
    dot.SetActive(false);
    return *dot.GetComponent<PagePosition>();
}

// A page 800 x 600 that fills the pager, with its own carousel of up to seven slimes 100 apart across its
// middle (slime k of a page at x -300 + 100 k). Its carousel's controller does not drag, so drags on a page
// move the pager.
inline engine::Blueprint PageBlueprint() {
    return [](engine::GameObject& page) {
        engine::World& world = page.GetWorld();
        uitest::AsRect(page).Stretch();
        auto& controller = page.AddComponent<engine::ScrollPositionController>();
        controller.draggable = false;
        auto& carousel = page.AddComponent<StoreScrollView>();
        carousel.scrollPositionController = &controller;
        carousel.cellSpacing = 0.125f;
        carousel.cellOffset = 0.125f;
        engine::GameObject& row = world.CreateGameObjectWith<engine::RectTransform>("Row", &page.GetTransform());
        carousel.cellTemplate =
            &world.CreateFromBlueprintWith<engine::RectTransform>("Cell", CellBlueprint(700), &row.GetTransform());
        page.AddComponent<PageScrollItemView>().storeItemViewData.pageSizeInPixels = 40;
    };
}

struct Showcase {
    engine::ScrollPositionController* controller = nullptr;
    PageScrollView* scroll = nullptr;
    PagingPositionView* dots = nullptr;
};

// A pager viewport 800 x 600 centred on `parent` (a drag across it moves one page) showing one page at a time,
// and a row of 20-unit dots below it.
inline Showcase MakeShowcase(engine::World& world, engine::Transform& parent) {
    Showcase showcase;
    engine::GameObject& viewport = world.CreateGameObjectWith<engine::RectTransform>("Pager", &parent);
    uitest::AsRect(viewport).sizeDelta = {800, 600};
    viewport.AddComponent<engine::Image>();
    showcase.controller = &viewport.AddComponent<engine::ScrollPositionController>();
    showcase.controller->snap.duration = 0.2f;
    engine::GameObject& pages = world.CreateGameObjectWith<engine::RectTransform>("Pages", &viewport.GetTransform());
    uitest::AsRect(pages).Stretch();
    showcase.scroll = &pages.AddComponent<PageScrollView>();
    showcase.scroll->scrollPositionController = showcase.controller;
    showcase.scroll->cellSpacing = 1.0f;
    showcase.scroll->cellOffset = 0.5f;
    showcase.scroll->cellTemplate =
        &world.CreateFromBlueprintWith<engine::RectTransform>("Page", PageBlueprint(), &pages.GetTransform());

    engine::GameObject& row = world.CreateGameObjectWith<engine::RectTransform>("Dots", &parent);
    uitest::AsRect(row).anchoredPosition = {0, -400, 0};
    showcase.dots = &row.AddComponent<PagingPositionView>();
    showcase.dots->page = &MakeDotTemplate(world, parent);
    showcase.scroll->pagingPositionView = showcase.dots;
    return showcase;
}

// The visible page showing this page index, or null.
inline PageScrollItemView* PageShowing(const PageScrollView& scroll, int page) {
    for (auto* cell : scroll.Cells())
        if (cell->IsVisible() && cell->Index() == page) return static_cast<PageScrollItemView*>(cell);
    return nullptr;
}

inline std::string Id(int k) { return "slime-" + std::to_string(k); }

inline SlimeDataRef MakeSlime(int k) {
    auto slime = std::make_shared<SlimeData>();
    slime->idData.id = Id(k);
    slime->storeItemViewData = {.icon = Icon(k), .localization = {Key(k)}};
    return slime;
}

// Slimes "slime-0" ... with localization keys Key(k).
inline std::unique_ptr<SlimesData> MakeCatalogue(int count) {
    auto catalogue = std::make_unique<SlimesData>();
    for (int k = 0; k < count; ++k) catalogue->slimes.push_back(MakeSlime(k));
    return catalogue;
}

// What the pickers announce, in order: "selected:<id>" and "forced:<index>". Subscribed for its lifetime.
class PickerEvents {
public:
    PickerEvents() {
        Selections().Subscribe<&PickerEvents::OnSelected>(StoreEvent::ItemHasBeenSelected, this);
        Forced().Subscribe<&PickerEvents::OnForced>(StoreViewControllerEvent::ForceSelectedSlime, this);
    }
    ~PickerEvents() {
        Selections().UnSubscribe<&PickerEvents::OnSelected>(StoreEvent::ItemHasBeenSelected, this);
        Forced().UnSubscribe<&PickerEvents::OnForced>(StoreViewControllerEvent::ForceSelectedSlime, this);
    }
    PickerEvents(const PickerEvents&) = delete;
    PickerEvents& operator=(const PickerEvents&) = delete;

    std::vector<std::string> log;

private:
    static GameEventsSystem<StoreEvent, std::string>& Selections() {
        return GameEventsSystem<StoreEvent, std::string>::Instance();
    }
    static GameEventsSystem<StoreViewControllerEvent, ForceCellSelectionData>& Forced() {
        return GameEventsSystem<StoreViewControllerEvent, ForceCellSelectionData>::Instance();
    }
    void OnSelected(const std::string& id) { log.push_back("selected:" + id); }
    void OnForced(const ForceCellSelectionData& data) { log.push_back("forced:" + std::to_string(data.index)); }
};

}  // namespace storetest
