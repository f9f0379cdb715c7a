/*
 * Builds the carousel, the showcase and the slime editor once, when the scene is set up, and hands
 * the finished widgets to the components that run them afterwards. Build starts with the carousel,
 * inside the area the main screen has ready, then makes the two popups. Carousel and showcase are
 * scroll views fed by a cell template, and both use CellBlueprint; the showcase nests it, since
 * each page of its pager is a scroll view of rows. In the editor, the helpers store pointers to
 * the sliders, pattern buttons and captions in UserSlimeScreen, and taps go to that component or
 * to the FlowController.
 */
#include "app/scenes/PickerScreens.h"

#include "app/data/CatalogueAssets.h"
#include "app/scenes/SettingsScreen.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollPositionController.h"
#include "game/flow/FlowController.h"
#include "game/flow/Popup.h"
#include "game/slime/PatternUnlocks.h"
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

constexpr float CarouselCell = PickerScreens::CarouselCell;

// Showcase: pages as wide as the pager's window lying edge to edge, seven slimes a page in rows 140 apart.
constexpr engine::Vector2 PagerSize{820.0f, 1000.0f};
// At 130 high and 140 apart, rows leave a gap of 10 between their plates.
constexpr engine::Vector2 RowSize{760.0f, 130.0f};
// The length shared out among a page's rows: 980 / 7 = 140 each. It stays just under the pager's
// height of 1000, so the first and last rows keep clear of the window's edges.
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
    engine::TextVerticalAlignment titleVerticalAlignment = engine::TextVerticalAlignment::Middle;
    // Extra extent along the axis, which sets how far apart neighbouring cells lie.
    engine::Vector2 extent;
    // Scales for the picked cell and the others. Showcase rows keep both at 1, so there only the
    // mark tells the pick; the carousel raises its pick to 1.12, which makes a cell of 232 about
    // 260 wide.
    float scaleOnSelected = 1.0f;
    float scaleOnNotSelected = 1.0f;
    bool reversed = false;
};

// Returns the function that fills an empty object with a cell's parts; it runs for each cell made,
// long after this call. The layout is therefore held by value, while the kit is held by reference
// and must outlive the scroll views that use the blueprint.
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
        // The button sits on the cell's root along with the plate, so the whole cell is the tap
        // target. Icon and mark are closed to touches below to leave taps to it.
        parts.selectionButton = &cell.AddComponent<engine::Button>();
        ui.AddClickFeedback(*parts.selectionButton);
        // Icon and title are created empty: the template belongs to no slime, and the view gets
        // pointers to both so they can be filled per item.
        parts.icon = &ui.Panel("Icon", cell.GetTransform(), layout.icon, engine::Color::White(), "");
        parts.icon->raycastTarget = false;
        parts.title = &ui.Label("Title", cell.GetTransform(), layout.title, "", layout.titleSize, ui.Colors().text,
                                layout.titleAlignment);
        parts.title->verticalAlignment = layout.titleVerticalAlignment;
        parts.selectionMark = &ui.Shape("Mark", cell.GetTransform(), layout.mark, ui.Colors().primary, UiKit::Round);
        parts.selectionMark->raycastTarget = false;
        // Added to the cell's own size when cells are spaced. The carousel passes zero; a showcase
        // row passes 980 - 130 = 850, so that a spacing of 1 would stand for the full 980.
        parts.size = layout.extent;
        view.scaleOnSelected = layout.scaleOnSelected;
        view.scaleOnNotSelected = layout.scaleOnNotSelected;
        view.shouldReversePositioning = layout.reversed;
    };
}

// Names start on one line from the top of their room, so a name of two lines shares the first line's baseline,
// and keep clear of the cell's sides. The pick is raised and underlined.
const CellLayout CarouselCellLayout{.plateAlpha = 0.55f,
                                    .icon = Placement::At({0.5f, 0.5f}, {0, 50}, {100, 100}),
                                    .title = Placement::At({0.5f, 0}, {0, 48}, {CarouselCell - 12, 84}),
                                    .mark = Placement::At({0.5f, 0}, {0, -16}, {120, 12}),
                                    .titleSize = 36,
                                    .titleAlignment = engine::TextAlignment::Center,
                                    .titleVerticalAlignment = engine::TextVerticalAlignment::Top,
                                    .extent = {},
                                    .scaleOnSelected = PickerScreens::CarouselPickScale,
                                    .scaleOnNotSelected = 1.0f,
                                    .reversed = false};

// Rows of a showcase page run top down: reversed, since placing goes up the axis.
const CellLayout PageRowLayout{.plateAlpha = 0.7f,
                               .icon = {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {110, 110}},
                               .title = {{0, 0}, {1, 1}, {0, 0.5f}, {160, 0}, {-180, 0}},
                               .mark = Placement::At({1, 0.5f}, {-50, 0}, {44, 44}),
                               .titleSize = 54,
                               .titleAlignment = engine::TextAlignment::Left,
                               .titleVerticalAlignment = engine::TextVerticalAlignment::Middle,
                               .extent = {0, RowExtent - RowSize.y},
                               .scaleOnSelected = 1.0f,
                               .scaleOnNotSelected = 1.0f,
                               .reversed = true};

// Puts a looping row of cells in the given area and returns its scroll view. No cell spacing is
// set here, because the screen fit works it out from the carousel's width.
StoreScrollView& BuildCarousel(SceneContext& scene, engine::Transform& area) {
    UiKit& ui = scene.ui;
    // Alpha 0 keeps the panel invisible: it is there to span the area and carry the scroll
    // controller, not to be seen.
    engine::Image& viewport = ui.Panel("Carousel", area, Placement::Fill(), {1, 1, 1, 0.0f}, "");
    auto& controller = viewport.GetGameObject().AddComponent<engine::ScrollPositionController>();
    // The carousel goes round: the last slimes wait left of the first.
    controller.movementType = engine::ScrollMovementType::Unrestricted;
    // The content is one cell in size and centred. Cells stretch to their parent, so this square,
    // and not the blueprint, is what gives them their 232 by 232 units.
    engine::GameObject& content = ui.Element("Carousel content", viewport.GetTransform(),
                                             Placement::At({0.5f, 0.5f}, {}, {CarouselCell, CarouselCell}));
    auto& scroll = content.AddComponent<StoreScrollView>();
    scroll.scrollPositionController = &controller;
    // Positions along the view run from 0 to 1, so 0.5 rests the current cell in the middle.
    scroll.cellOffset = 0.5f;
    scroll.loop = true;
    scroll.cellTemplate = &scene.world.CreateFromBlueprintWith<engine::RectTransform>(
        "Cell", CellBlueprint(ui, CarouselCellLayout), &content.GetTransform());
    return scroll;
}

// Makes one showcase page: a vertical scroll view that never scrolls by itself, used only to lay
// out up to perPage rows. perPage must be above zero, since spacing and offset divide by it.
engine::Blueprint PageBlueprint(UiKit& ui, int perPage) {
    return [&ui, perPage](engine::GameObject& page) {
        engine::World& world = page.GetWorld();
        ui.RectOf(page).Stretch();
        auto& controller = page.AddComponent<engine::ScrollPositionController>();
        // A page must not take drags of its own, as sideways drags belong to the pager around it.
        // For the same reason a pick does not scroll the rows: they have to stay where the page
        // lays them.
        controller.draggable = false;
        auto& rows = page.AddComponent<StoreScrollView>();
        rows.scrollPositionController = &controller;
        rows.isHorizontal = false;
        rows.shouldScrollToSelectedItem = false;
        // Each row gets an equal share of the page and sits in the middle of it. With seven rows
        // the spacing is 1/7 and the offset 1/14, so the centres lie at 70, 210 and so on to 910
        // of the 980 units, and the fourth falls on the page's middle. With eight rows the step
        // would be 122.5, less than a row's height of 130, and plates would overlap.
        rows.cellSpacing = 1.0f / static_cast<float>(perPage);
        rows.cellOffset = 0.5f / static_cast<float>(perPage);
        engine::GameObject& content = ui.Element("Rows", page.GetTransform(), Placement::At({0.5f, 0.5f}, {}, RowSize));
        // The template hangs under the Rows element, not the page itself, so that each row
        // stretches to RowSize and not to the whole window.
        rows.cellTemplate = &world.CreateFromBlueprintWith<engine::RectTransform>(
            "Row", CellBlueprint(ui, PageRowLayout), &content.GetTransform());
        // Taken from PagerSize so that page and window change width together.
        page.AddComponent<PageScrollItemView>().storeItemViewData.pageSizeInPixels = static_cast<int>(PagerSize.x);
    };
}

// Makes the row of page dots below the pager, with one dot as the pattern for the rest.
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
    // The pattern dot is switched off so that it does not show as a page of its own; the view
    // reaches it through the pointer set next.
    dot.SetActive(false);
    dots.page = dot.GetComponent<PagePosition>();
    return dots;
}

// Builds the paged popup: a masked window holding the pager, the dots beneath it and the close
// button. The pager's scroll view is handed to a controller placed on the popup's own object.
PopupPanel BuildShowcase(SceneContext& scene) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    PopupPanel panel =
        PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::SlimesShowcase, {900, 1500}, "UI_AllSlimes");
    engine::Transform& card = *panel.card;
    // Raised by 70 to leave room below. On the 1500 high card the window's lower edge is at 750 +
    // 70 - 500 = 320, above the dots centred at 250 and the close button, which reaches up to 175.
    engine::Image& window =
        ui.Panel("Pager", card, Placement::At({0.5f, 0.5f}, {0, 70}, PagerSize), {1, 1, 1, 0.0f}, "");
    // Cuts pages off at the window's edges; without it the neighbouring pages would show beside
    // the current one during a swipe.
    window.GetGameObject().AddComponent<engine::RectMask>();
    auto& controller = window.GetGameObject().AddComponent<engine::ScrollPositionController>();
    engine::GameObject& pages = ui.Element("Pages", window.GetTransform(), Placement::Fill());
    auto& scroll = pages.AddComponent<PageScrollView>();
    scroll.scrollPositionController = &controller;
    // Has to be set before the page template is made, because the blueprint below reads it from
    // here to space the rows. Pager and pages thus agree on how many slimes a page holds.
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

// The editor is a sheet across the bottom of a portrait screen (beside the slime in landscape), low enough that
// the slime stays in view above it and can be squished while it is used. Top down: the slime's name and the keep
// switch, the six sliders in two columns, two rows of pattern buttons, then delete (apart, in its own colour), the
// code buttons and close along the bottom.
constexpr engine::Vector2 EditorSize{1020, 850};
// Distance of each column's centre from the card's middle. With sliders 450 wide, a column runs
// from 30 to 480, which leaves 60 between the columns and 30 at the card's sides.
constexpr float EditorColumnX = 255;
constexpr engine::Vector2 EditorSliderSize{450, 44};
// Heights here are measured down from the card's top. Three slider rows put the labels at -160,
// -285 and -410, each slider 55 below its label, so the last slider ends at -487, just above the
// first pattern row's top at -511.
constexpr float EditorFirstRowY = -160;
constexpr float EditorRowStep = 125;
constexpr float EditorPatternY = -555;
constexpr engine::Vector2 PatternButtonSize{225, 88};
constexpr float PatternButtonStep = 250;
// Two rows of buttons end at -699, and the bottom row starts at -725. A third row would land on
// the bottom buttons, so more than eight patterns need a taller card or another layout.
constexpr float PatternRowStep = 100;
constexpr int PatternsInARow = 4;
constexpr float EditorBottomRowY = 75;

// One slider to build. `slot` points at the editor's own slider pointer, which SliderGrid fills in
// once the slider exists.
struct SliderRow {
    const char* name;
    const char* labelKey;
    float min;
    float max;
    engine::Slider** slot;
};

// Left to right, then down.
void SliderGrid(UiKit& ui, engine::Transform& card, std::initializer_list<SliderRow> rows) {
    int slot = 0;
    for (const SliderRow& row : rows) {
        // Even positions go left and odd ones right, and halving gives the row: position 3 lands
        // at x = 255, y = -160 - 125 = -285. Reordering the list therefore moves the sliders on
        // the card.
        const float x = slot % 2 ? EditorColumnX : -EditorColumnX;
        const float y = EditorFirstRowY - EditorRowStep * static_cast<float>(slot / 2);
        ui.LocalizedLabel(std::string(row.name) + " label", card,
                          Placement::At({0.5f, 1}, {x, y}, {EditorSliderSize.x, 50}), row.labelKey, 40,
                          ui.Colors().text, engine::TextAlignment::Left);
        *row.slot =
            &ui.Slider(row.name, card, Placement::At({0.5f, 1}, {x, y - 55}, EditorSliderSize), row.min, row.max);
        ++slot;
    }
}

// Makes a button per pattern and registers its parts with the editor. The handlers keep a
// reference to the screen component, so it must live as long as the buttons do.
void PatternButtons(UiKit& ui, engine::Transform& card, UserSlimeScreen& screen) {
    screen.chosenPatternColor = ui.Colors().primary;
    screen.otherPatternColor = ui.Colors().secondary;
    int slot = 0;
    for (const engine::SurfacePattern pattern : PatternUnlocks::All()) {
        // The 1.5 is half of PatternsInARow - 1 and centres the row, so the two must change
        // together. Four columns fall at -375, -125, 125 and 375; position 5 is the second button
        // of the second row, at x = -125, y = -655.
        const float x = PatternButtonStep * (static_cast<float>(slot % PatternsInARow) - 1.5f);
        const float y = EditorPatternY - PatternRowStep * static_cast<float>(slot / PatternsInARow);
        const std::string operation = "SetPattern:" + engine::EnumToString(pattern);
        engine::Button& button = ui.Button(operation, card, Placement::At({0.5f, 1}, {x, y}, PatternButtonSize), "",
                                           ui.Colors().secondary, [&screen, pattern] { screen.SetPattern(pattern); });
        // The editor writes the caption: the pattern's name, or the level that brings it.
        engine::Text& caption = ui.Label(operation + " caption", button.GetTransform(), Placement::Fill(), "",
                                         static_cast<int>(PatternButtonSize.y * 0.42f), ui.Colors().lightText);
        // A dot beside the caption marks the chosen one, as the carousel marks its pick.
        engine::Image& mark = ui.Shape("Chosen", button.GetTransform(), Placement::At({0, 0.5f}, {22, 0}, {18, 18}),
                                       ui.Colors().lightText, UiKit::Round);
        mark.raycastTarget = false;
        // Each entry ties a pattern to its plate, dot, button and caption, so the editor can
        // restyle them later. All buttons are built in the unchosen colour, so which one is chosen
        // shows only once the editor updates them.
        screen.patternButtons.push_back({pattern, button.GetComponent<engine::Image>(), &mark, &button, &caption});
        ++slot;
    }
}

// Places the four buttons that act on the whole slime. Delete ends at -280 and the copy button
// starts at -240, a gap of 40 against 10 and 15 between the others, which keeps delete apart.
void BottomRow(UiKit& ui, engine::Transform& card, UserSlimeScreen& screen, FlowController& flow) {
    const auto at = [](float x, float width) { return Placement::At({0.5f, 0}, {x, EditorBottomRowY}, {width, 100}); };
    engine::Button& remove =
        ui.Button("DeleteUserSlime", card, at(-385, 210), "UI_DeleteUserSlime", ui.Colors().danger, [&screen, &flow] {
            // Nothing is left to edit once the slime is gone.
            if (screen.DeleteUserSlime()) flow.Close();
        });
    // The button was made with its caption inside it, so the label is looked up there and kept for
    // the editor to rewrite.
    screen.deleteCaption = remove.GetGameObject().GetComponentInChildren<engine::Text>(true);
    ui.Button("CopySlimeCode", card, at(-115, 250), "UI_CopySlimeCode", ui.Colors().secondary,
              [&screen] { screen.CopySlimeCode(); });
    ui.Button("PasteSlimeCode", card, at(145, 250), "UI_PasteSlimeCode", ui.Colors().secondary,
              [&screen] { screen.PasteSlimeCode(); });
    ui.Button("Close", card, at(385, 200), "UI_Close", ui.Colors().primary, [&flow] { flow.Close(); });
}

// Builds the editor popup and returns its panel; the component that runs it comes back through
// `editor`. That component is added before the controls, because the grid, the pattern buttons and
// the bottom row all store pointers in it or call it.
PopupPanel BuildUserSlime(SceneContext& scene, const SettingsSwitch& keepSwitch, UserSlimeScreen*& editor) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    const UserSlimeFile& tuning = scene.tuning.userSlime;
    PopupPanel panel =
        PopupPanel::Create(ui, scene.animations, scene.canvas, PopupTitle::UserSlime,
                           Placement::At({0.5f, 0}, {0, EditorSize.y * 0.5f + 20}, EditorSize), "", 0.08f);
    engine::Transform& card = *panel.card;
    auto& screen = panel.data.popup->GetGameObject().AddComponent<UserSlimeScreen>();
    editor = &screen;
    // The heading names the slime being edited, which tells it from the other made slimes.
    screen.nameLabel = &ui.Label("UserSlime heading", card, {{0, 1}, {0, 1}, {0, 0.5f}, {40, -70}, {380, 90}}, "", 52,
                                 ui.Colors().text, engine::TextAlignment::Left);
    // Where the slime is made, so keeping it is decided there too; the same setting as the settings card's.
    SettingsScreen::Switch(scene, card, keepSwitch, {{1, 1}, {1, 1}, {1, 0.5f}, {-250, -70}, {330, 80}},
                           {{1, 1}, {1, 1}, {1, 0.5f}, {-30, -70}, {200, 100}}, 40);
    // The look, feel and sound a made slime starts from come from the tuning's own entry, which
    // must resolve, as it is read at once. The default id is separate: it is the one Build matches
    // against the catalogue for the carousel.
    const SlimeDataRef defaults = CatalogueAssets::Entry(tuning.defaults, scene.assets);
    screen.defaultSlimeSettings = defaults->slime;
    screen.defaultSlimeView = defaults->storeItemViewData;
    screen.defaultSlimeSound = defaults->soundData;
    screen.defaultSlimeId = scene.tuning.defaultSlimeId;
    SliderGrid(
        ui, card,
        {{"forceSettingSlider", "UI_Force", tuning.force.min, tuning.force.max, &screen.forceSettingSlider},
         {"springForceSettingSlider", "UI_SpringForce", tuning.springForce.min, tuning.springForce.max,
          &screen.springForceSettingSlider},
         {"dampingSettingSlider", "UI_Damping", tuning.damping.min, tuning.damping.max, &screen.dampingSettingSlider},
         {"bumpinessSettingSlider", "UI_Bumpiness", tuning.bumpiness.min, tuning.bumpiness.max,
          &screen.bumpinessSettingSlider},
         {"hueSettingSlider", "UI_Hue", 0, 1, &screen.hueSettingSlider},
         {"lightnessSettingSlider", "UI_Lightness", 0, 1, &screen.lightnessSettingSlider}});
    PatternButtons(ui, card, screen);
    BottomRow(ui, card, screen, flow);
    return panel;
}

}  // namespace

// The main screen must be built first: its carousel area and its popup are both used here. The
// carousel's controller goes on the main popup, since the carousel has no popup of its own.
PickerScreens PickerScreens::Build(SceneContext& scene, const MainScreen& main, SlimesData& catalogue,
                                   const SettingsSwitch& keepSwitch) {
    PickerScreens pickers;
    pickers.carousel = &BuildCarousel(scene, *main.carouselArea);
    auto& controller = main.panel.data.popup->GetGameObject().AddComponent<StoreViewController>();
    controller.scroll = pickers.carousel;
    // The whole list is walked, so if two entries share the id the later one is taken, and if none
    // matches the controller's default is left untouched. The controller gets a plain pointer, so
    // the catalogue must keep the entry alive as long as the controller may use it.
    for (const SlimeDataRef& entry : catalogue.slimes)
        if (entry->idData.id == scene.tuning.defaultSlimeId) controller.defaultSlimeData = entry.get();
    pickers.showcase = BuildShowcase(scene);
    pickers.userSlime = BuildUserSlime(scene, keepSwitch, pickers.editor);
    return pickers;
}

}  // namespace squish
