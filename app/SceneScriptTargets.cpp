/*
 * Finds the screen points where a press reaches a named control or a store cell, sets sliders and
 * requests screenshots. Cells are gathered from the visible carousels, matched by their catalogue
 * index and then tested by PressableCentre, which asks the pointer dispatcher who would receive
 * the press. A point is returned only for something that can be pressed now; otherwise the answer
 * is empty.
 */
#include "app/SceneScriptTargets.h"

#include <cmath>

#include "engine/services/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/store/AllSlimesStoreViewController.h"
#include "game/store/PageScrollItemView.h"
#include "game/store/PageScrollView.h"
#include "game/store/StoreItemView.h"
#include "game/store/StoreScrollView.h"
#include "game/store/StoreViewController.h"

namespace squish {

std::optional<engine::Vector2> SceneScriptTargets::PressableCentre(engine::GameObject& object) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
    auto* receiver = object.GetComponent<engine::PointerReceiver>();
    if (!rect || !receiver || !object.ActiveInHierarchy()) return std::nullopt;
    const engine::Rect screen = rect->ScreenRect();
    if (screen.width <= 0.0f || screen.height <= 0.0f) return std::nullopt;
    const engine::Vector2 centre = screen.Center();
    // Catches an object covered by another at its centre. The receiver is known to be non-null by
    // now, so a spot where nothing takes presses cannot count as a match.
    if (world.Get<engine::PointerDispatcher>().PressReceiverAt(centre) != receiver) return std::nullopt;
    return centre;
}

std::optional<engine::Vector2> SceneScriptTargets::ButtonCentre(const std::string& name) {
    engine::Vector2 centre;
    if (!ReachableControl<engine::Button>(name, centre)) return std::nullopt;
    return centre;
}

std::optional<engine::Vector2> SceneScriptTargets::ControlCentre(const std::string& name) const {
    engine::Vector2 centre;
    if (!ReachableControl<engine::Selectable>(name, centre)) return std::nullopt;
    return centre;
}

std::optional<engine::Vector2> SceneScriptTargets::CellCentre(const std::string& picker, int index) {
    for (StoreItemView* cell : VisibleCells(picker)) {
        // A cell with index 4 on showcase page 2, at 9 items a page, shows catalogue item 2 * 9 +
        // 4 = 22.
        const int catalogueIndex = cell->Index() + CatalogueOffsetOf(*cell);
        if (catalogueIndex != index || !cell->storeItemViewData.selectionButton) continue;
        // A match that cannot be pressed does not end the search; another cell may show the same
        // item.
        if (const auto centre = PressableCentre(cell->storeItemViewData.selectionButton->GetGameObject()))
            return centre;
    }
    return std::nullopt;
}

std::vector<StoreItemView*> SceneScriptTargets::VisibleCells(const std::string& picker) const {
    std::vector<StoreScrollView*> carousels;
    if (picker == "carousel") {
        if (auto* controller = world.FindObjectOfType<StoreViewController>()) carousels.push_back(controller->scroll);
    } else if (auto* controller = world.FindObjectOfType<AllSlimesStoreViewController>();
               controller && controller->scroll) {
        // Every page of the showcase carries a carousel of its own.
        for (auto* page : controller->scroll->Cells())
            if (page->IsVisible()) carousels.push_back(page->GetGameObject().GetComponent<StoreScrollView>());
    }
    std::vector<StoreItemView*> cells;
    for (StoreScrollView* carousel : carousels) {
        // Either branch above can add a null: a controller without a scroll view, or a page
        // without a carousel.
        if (!carousel) continue;
        for (auto* cell : carousel->Cells())
            if (cell->IsVisible()) cells.push_back(static_cast<StoreItemView*>(cell));
    }
    return cells;
}

int SceneScriptTargets::CatalogueOffsetOf(const StoreItemView& cell) {
    // A showcase page's cells show positions on that page; the page knows where the page starts.
    const engine::Transform* ancestor = cell.GetTransform().Parent();
    // The nearest page above the cell decides. A cell of the plain carousel has no page above it
    // and reaches the root, so its index is already the catalogue's.
    for (; ancestor; ancestor = ancestor->Parent()) {
        if (const auto* page = ancestor->GetGameObject().GetComponent<PageScrollItemView>())
            return page->pageVisualData.pageNumber * page->pageVisualData.defaultCountItemsOnPage;
    }
    return 0;
}

bool SceneScriptTargets::SetSlider(const std::string& name, float value) {
    engine::Vector2 centre;
    // The centre is required by the call but not used. A null slider makes the result false, and
    // RecordingScriptTargets then records nothing.
    engine::Slider* slider = ReachableControl<engine::Slider>(name, centre);
    if (slider) slider->SetValue(value);
    return slider != nullptr;
}

std::optional<engine::Vector2> SceneScriptTargets::SliderPoint(const std::string& name, float value) const {
    engine::Vector2 centre;
    const engine::Slider* slider = ReachableControl<engine::Slider>(name, centre);
    if (!slider) return std::nullopt;
    const auto takesPress = [&](engine::Vector2 at) {
        return world.Get<engine::PointerDispatcher>().PressReceiverAt(at) == slider;
    };
    engine::Vector2 point = slider->ScreenPointForValue(value);
    // A rectangle takes presses up to its right edge but not on it, and one end of the range lies there: a press
    // a hair inside sets that end as nearly as a float can tell.
    if (!takesPress(point)) point.x = std::nextafter(point.x, centre.x);
    // The step inwards is a single float, so a point still refused here is not just on the edge:
    // something else takes the press, or nothing does.
    if (!takesPress(point)) return std::nullopt;
    return point;
}

// For a script's step, ReadScreenshot has already tested the name.
void SceneScriptTargets::RequestScreenshot(const std::string& fileName) {
    world.Get<engine::ScreenCapture>().CaptureScreenshot(fileName);
}

}  // namespace squish
