#include "app/scenes/PickerScreens.h"

#include "app/data/CatalogueAssets.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollPositionController.h"
#include "game/flow/FlowController.h"
#include "game/flow/Popup.h"
#include "game/store/AllSlimesStoreViewController.h"
#include "game/store/PagePosition.h"
#include "game/store/PageScrollItemView.h"
#include "game/store/PageScrollView.h"
#include "game/store/PagingPositionView.h"
#include "game/store/StoreItemView.h"
#include "game/store/StoreScrollView.h"
#include "game/store/StoreViewController.h"
#include "game/store/UserSlimeScreen.h"

namespace squish {
namespace {

// Carousel: cells 200 units square, five in view 216 apart (a cell's extent along the axis is its width plus
// `size.x`, and neighbours lie one cell spacing of that extent apart).
constexpr float CarouselCell = 200.0f;
constexpr float CarouselSpacing = 0.2f;
constexpr float CarouselExtent = 1080.0f;

// Showcase: pages as wide as the pager's window lying edge to edge, seven slimes a page in rows 140 apart.
constexpr engine::Vector2 PagerSize{820.0f, 1000.0f};
constexpr engine::Vector2 RowSize{760.0f, 130.0f};
constexpr float RowExtent = 980.0f;

// How a picker cell lays out its plate, icon and name; the carousel and the showcase rows differ only in this.
struct CellLayout {
    float plateAlpha = 1.0f;
    Placement icon;
    Placement title;
    // The dot that marks the selected slime.
    Placement mark;
    int titleSize = 30;
    engine::TextAlignment titleAlignment = engine::TextAlignment::Center;
    // Extra extent along the axis, which sets how far apart neighbouring cells lie.
    engine::Vector2 extent;
    float scaleOnSelected = 1.0f;
    float scaleOnNotSelected = 1.0f;
    bool reversed = false;
};

engine::Blueprint CellBlueprint(UiKit& ui, CellLayout layout) {
    return [&ui, layout](engine::GameObject& cell) {
        ui.RectOf(cell).Stretch();
        auto& view = cell.AddComponent<StoreItemView>();
        // The plate: a card of its own with round corners and a soft shadow.
        auto& plate = cell.AddComponent<engine::Image>();
        plate.color = {1, 1, 1, layout.plateAlpha};
        plate.rounded = true;
        plate.cornerRadius = 28.0f;
        plate.shadowSize = 14.0f;
        StoreItemViewData& parts = view.storeItemViewData;
        parts.selectionButton = &cell.AddComponent<engine::Button>();
        ui.AddClickFeedback(*parts.selectionButton);
        parts.icon = &ui.Panel("Icon", cell.GetTransform(), layout.icon, engine::Color::White(), "");
        parts.icon->raycastTarget = false;
        parts.title = &ui.Label("Title", cell.GetTransform(), layout.title, "", layout.titleSize, ui.Colors().text,
                                layout.titleAlignment);
        parts.selectionMark = &ui.Shape("Mark", cell.GetTransform(), layout.mark, ui.Colors().primary, UiKit::Round);
        parts.selectionMark->raycastTarget = false;
        parts.size = layout.extent;
        view.scaleOnSelected = layout.scaleOnSelected;
        view.scaleOnNotSelected = layout.scaleOnNotSelected;
        view.shouldReversePositioning = layout.reversed;
    };
}

const CellLayout CarouselCellLayout{.plateAlpha = 0.55f,
                                    .icon = Placement::At({0.5f, 0.5f}, {0, 35}, {120, 120}),
                                    .title = Placement::At({0.5f, 0}, {0, 40}, {214, 80}),
                                    .mark = Placement::At({1, 1}, {-22, -22}, {28, 28}),
                                    .titleSize = 36,
                                    .titleAlignment = engine::TextAlignment::Center,
                                    .extent = {CarouselExtent - CarouselCell, 0},
                                    .scaleOnSelected = 1.0f,
                                    .scaleOnNotSelected = 1.0f,
                                    .reversed = false};

// Rows of a showcase page run top down: reversed, since placing goes up the axis.
const CellLayout PageRowLayout{.plateAlpha = 0.7f,
                               .icon = {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {110, 110}},
                               .title = {{0, 0}, {1, 1}, {0, 0.5f}, {160, 0}, {-180, 0}},
                               .mark = Placement::At({1, 0.5f}, {-50, 0}, {44, 44}),
                               .titleSize = 54,
                               .titleAlignment = engine::TextAlignment::Left,
                               .extent = {0, RowExtent - RowSize.y},
                               .scaleOnSelected = 1.0f,
                               .scaleOnNotSelected = 1.0f,
                               .reversed = true};

StoreScrollView& BuildCarousel(SceneContext& scene, engine::Transform& area) {
    UiKit& ui = scene.ui;
    engine::Image& viewport = ui.Panel("Carousel", area, Placement::Fill(), {1, 1, 1, 0.0f}, "");
    auto& controller = viewport.GetGameObject().AddComponent<engine::ScrollPositionController>();
    controller.scrollSensitivity = 1.0f / CarouselSpacing;
    // The carousel goes round: the last slimes wait left of the first.
    controller.movementType = engine::ScrollMovementType::Unrestricted;
    engine::GameObject& content = ui.Element("Carousel content", viewport.GetTransform(),
                                             Placement::At({0.5f, 0.5f}, {}, {CarouselCell, CarouselCell}));
    auto& scroll = content.AddComponent<StoreScrollView>();
    scroll.scrollPositionController = &controller;
    scroll.cellSpacing = CarouselSpacing;
    scroll.cellOffset = 0.5f;
    scroll.loop = true;
    scroll.cellTemplate = &scene.world.CreateFromBlueprintWith<engine::RectTransform>(
        "Cell", CellBlueprint(ui, CarouselCellLayout), &content.GetTransform());
    return scroll;
}

engine::Blueprint PageBlueprint(UiKit& ui, int perPage) {
    return [&ui, perPage](engine::GameObject& page) {
        engine::World& world = page.GetWorld();
        ui.RectOf(page).Stretch();
        auto& controller = page.AddComponent<engine::ScrollPositionController>();
        controller.draggable = false;
        auto& rows = page.AddComponent<StoreScrollView>();
        rows.scrollPositionController = &controller;
        rows.isHorizontal = false;
        rows.shouldScrollToSelectedItem = false;
        rows.cellSpacing = 1.0f / static_cast<float>(perPage);
        rows.cellOffset = 0.5f / static_cast<float>(perPage);
        engine::GameObject& content = ui.Element("Rows", page.GetTransform(), Placement::At({0.5f, 0.5f}, {}, RowSize));
        rows.cellTemplate = &world.CreateFromBlueprintWith<engine::RectTransform>(
            "Row", CellBlueprint(ui, PageRowLayout), &content.GetTransform());
        page.AddComponent<PageScrollItemView>().storeItemViewData.pageSizeInPixels = static_cast<int>(PagerSize.x);
    };
}

PagingPositionView& BuildDots(SceneContext& scene, engine::Transform& card) {
    UiKit& ui = scene.ui;
    engine::GameObject& row = ui.Element("Dots", card, Placement::At({0.5f, 0}, {0, 250}, {10, 40}));
    auto& dots = row.AddComponent<PagingPositionView>();
    engine::GameObject& dot = scene.world.CreateFromBlueprintWith<engine::RectTransform>(
        "Dot",
        [&ui](engine::GameObject& object) {
            ui.RectOf(object).sizeDelta = {40, 40};
            auto& position = object.AddComponent<PagePosition>();
            position.selectedColor = ui.Colors().primary;
            position.deselectedColor = ui.Colors().track;
            position.iconImage = &object.AddComponent<engine::Image>();
            position.iconImage->sprite = ui.Sprite("Sprites/dot.png");
            position.iconImage->raycastTarget = false;
        },
        &row.GetTransform());
    dot.SetActive(false);
    dots.page = dot.GetComponent<PagePosition>();
    return dots;
}

PopupPanel BuildShowcase(SceneContext& scene) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    PopupPanel panel =
        PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::SlimesShowcase, {900, 1500}, "UI_AllSlimes");
    engine::Transform& card = *panel.card;
    engine::Image& window =
        ui.Panel("Pager", card, Placement::At({0.5f, 0.5f}, {0, 70}, PagerSize), {1, 1, 1, 0.0f}, "");
    window.GetGameObject().AddComponent<engine::RectMask>();
    auto& controller = window.GetGameObject().AddComponent<engine::ScrollPositionController>();
    engine::GameObject& pages = ui.Element("Pages", window.GetTransform(), Placement::Fill());
    auto& scroll = pages.AddComponent<PageScrollView>();
    scroll.scrollPositionController = &controller;
    scroll.maxItemsCountInOnePage = scene.tuning.maxItemsCountInOnePage;
    scroll.cellSpacing = 0.5f;
    scroll.cellOffset = 0.5f;
    scroll.cellTemplate = &scene.world.CreateFromBlueprintWith<engine::RectTransform>(
        "Page", PageBlueprint(ui, scroll.maxItemsCountInOnePage), &pages.GetTransform());
    scroll.pagingPositionView = &BuildDots(scene, card);
    panel.data.popup->GetGameObject().AddComponent<AllSlimesStoreViewController>().scroll = &scroll;
    ui.Button("HideAllSlimesScreen", card, Placement::At({0.5f, 0}, {0, 110}, {420, 130}), "UI_Close",
              ui.Colors().primary, [&flow] { flow.HideAllSlimesScreen(); });
    return panel;
}

// The editor's controls: the feel sliders down the left, the look down the right, the code buttons across.
constexpr float EditorColumn = 235;
constexpr float EditorRowStep = 160;

struct SliderRow {
    const char* name;
    const char* labelKey;
    float min;
    float max;
    engine::Slider** slot;
};

void SliderColumn(UiKit& ui, engine::Transform& card, float x, std::initializer_list<SliderRow> rows) {
    float y = -190;
    for (const SliderRow& row : rows) {
        ui.LocalizedLabel(std::string(row.name) + " label", card, Placement::At({0.5f, 1}, {x, y}, {440, 60}),
                          row.labelKey, 44, ui.Colors().text, engine::TextAlignment::Left);
        *row.slot = &ui.Slider(row.name, card, Placement::At({0.5f, 1}, {x, y - 65}, {440, 44}), row.min, row.max);
        y -= EditorRowStep;
    }
}

void PatternButtons(UiKit& ui, engine::Transform& card, UserSlimeScreen& screen) {
    const struct {
        engine::SurfacePattern pattern;
        const char* captionKey;
    } patterns[] = {{engine::SurfacePattern::Plain, "UI_PatternPlain"},
                    {engine::SurfacePattern::Swirl, "UI_PatternSwirl"},
                    {engine::SurfacePattern::Glitter, "UI_PatternGlitter"},
                    {engine::SurfacePattern::Beads, "UI_PatternBeads"}};
    int slot = 0;
    for (const auto& [pattern, captionKey] : patterns) {
        const engine::Vector2 at{EditorColumn + (slot % 2 ? 112.0f : -112.0f), -505.0f - 115.0f * (slot / 2)};
        ui.Button("SetPattern:" + engine::EnumToString(pattern), card, Placement::At({0.5f, 1}, at, {210, 100}),
                  captionKey, ui.Colors().secondary, [&screen, pattern = pattern] { screen.SetPattern(pattern); });
        ++slot;
    }
}

void CodeButtons(UiKit& ui, engine::Transform& card, UserSlimeScreen& screen, FlowController& flow) {
    const auto button = [&](const char* operation, const char* captionKey, float x, std::function<void()> run) {
        ui.Button(operation, card, Placement::At({0.5f, 0}, {x, 270}, {290, 110}), captionKey, ui.Colors().secondary,
                  std::move(run));
    };
    button("CopySlimeCode", "UI_CopySlimeCode", -310, [&screen] { screen.CopySlimeCode(); });
    button("PasteSlimeCode", "UI_PasteSlimeCode", 0, [&screen] { screen.PasteSlimeCode(); });
    // Nothing is left to edit once the slime is gone.
    button("DeleteUserSlime", "UI_DeleteUserSlime", 310, [&screen, &flow] {
        screen.DeleteUserSlime();
        flow.Close();
    });
}

PopupPanel BuildUserSlime(SceneContext& scene, UserSlimeScreen*& editor) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    const UserSlimeFile& tuning = scene.tuning.userSlime;
    // The editor sits low on the screen, so the slime it tunes stays in view above it.
    PopupPanel panel = PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::UserSlime,
                                          Placement::At({0.5f, 0}, {0, 610}, {1000, 1160}), "", 0.08f);
    engine::Transform& card = *panel.card;
    auto& screen = panel.data.popup->GetGameObject().AddComponent<UserSlimeScreen>();
    editor = &screen;
    // The heading names the slime being edited, which tells it from the other made slimes.
    screen.nameLabel = &ui.Label("UserSlime heading", card, PopupPanel::HeadingPlacement(), "", 64, ui.Colors().text);
    const SlimeDataRef defaults = CatalogueAssets::Entry(tuning.defaults, scene.assets);
    screen.defaultSlimeSettings = defaults->slime;
    screen.defaultSlimeView = defaults->storeItemViewData;
    screen.defaultSlimeSound = defaults->soundData;
    screen.defaultSlimeId = scene.tuning.defaultSlimeId;
    SliderColumn(
        ui, card, -EditorColumn,
        {{"forceSettingSlider", "UI_Force", tuning.force.min, tuning.force.max, &screen.forceSettingSlider},
         {"springForceSettingSlider", "UI_SpringForce", tuning.springForce.min, tuning.springForce.max,
          &screen.springForceSettingSlider},
         {"dampingSettingSlider", "UI_Damping", tuning.damping.min, tuning.damping.max, &screen.dampingSettingSlider},
         {"bumpinessSettingSlider", "UI_Bumpiness", tuning.bumpiness.min, tuning.bumpiness.max,
          &screen.bumpinessSettingSlider}});
    SliderColumn(ui, card, EditorColumn,
                 {{"hueSettingSlider", "UI_Hue", 0, 1, &screen.hueSettingSlider},
                  {"lightnessSettingSlider", "UI_Lightness", 0, 1, &screen.lightnessSettingSlider}});
    PatternButtons(ui, card, screen);
    CodeButtons(ui, card, screen, flow);
    ui.Button("Close", card, Placement::At({0.5f, 0}, {0, 110}, {420, 120}), "UI_Close", ui.Colors().primary,
              [&flow] { flow.Close(); });
    return panel;
}

}  // namespace

PickerScreens PickerScreens::Build(SceneContext& scene, const MainScreen& main, SlimesData& catalogue) {
    PickerScreens pickers;
    pickers.carousel = &BuildCarousel(scene, *main.carouselArea);
    auto& controller = main.panel.data.popup->GetGameObject().AddComponent<StoreViewController>();
    controller.scroll = pickers.carousel;
    for (const SlimeDataRef& entry : catalogue.slimes)
        if (entry->idData.id == scene.tuning.defaultSlimeId) controller.defaultSlimeData = entry.get();
    pickers.showcase = BuildShowcase(scene);
    pickers.userSlime = BuildUserSlime(scene, pickers.editor);
    return pickers;
}

}  // namespace squish
