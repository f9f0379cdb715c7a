/*
 * Joins the recycled cells, the scroll position controller and the press handlers through one
 * context object that this view owns. A press goes from the cell to OnPressedCell and on to
 * onItemSelected, while ForcePressCell sets the selection directly. Both end in Refresh, which
 * makes the cells take up the new index.
 */
#include "game/store/StoreScrollView.h"

#include "engine/scene/EngineError.h"
#include "engine/ui/ScrollPositionController.h"
#include "game/store/StoreItemView.h"

void StoreScrollView::Awake() {
    if (scrollPositionController) {
        scrollPositionController->OnPositionChanged.Add<&StoreScrollView::UpdatePosition>(this);
        scrollPositionController->OnItemSettled.Add<&StoreScrollView::CellSelected>(this);
    }
    context.OnPressedCell = engine::Delegate<void(StoreItemView*)>::Bind<&StoreScrollView::OnPressedCell>(this);
    context.isHorizontal = isHorizontal;
    SetContext(&context);
    RecyclingScrollView::Awake();
}

void StoreScrollView::UpdateData(std::vector<StoreItemAccumulatedVisualData> data) {
    // Counted first, because the move leaves the vector's contents unspecified.
    const int count = static_cast<int>(data.size());
    SetItems(std::move(data));
    Controller().SetDataCount(count);
    Refresh();
}

void StoreScrollView::ForcePressCell(const ForceCellSelectionData& data) {
    auto* view = dynamic_cast<StoreItemView*>(data.storeView);
    // A null view is allowed, for a selection made without a cell; a view of another type is not.
    if (data.storeView && !view) throw engine::EngineError("ForcePressCell needs the view of a carousel cell.");
    context.itemView = view;
    context.SelectedIndex = data.index;
    if (shouldScrollToSelectedItem) Controller().ScrollTo(data.index, 0.0f);
    // A step of no time lands the jump now instead of at the controller's next frame.
    Controller().Step(0.0f);
    Refresh();
}

void StoreScrollView::OnPressedCell(StoreItemView* cell) {
    context.itemView = cell;
    const int previous = context.SelectedIndex;
    // Set before the handlers run, because they read the pressed index from the context. A
    // rejected press puts the old index back and neither scrolls nor refreshes.
    context.SelectedIndex = cell->Index();
    if (!onItemSelected.Invoke(context)) {
        context.SelectedIndex = previous;
        return;
    }
    // Scrolls by the cell's own index, since a handler may have turned SelectedIndex into a
    // catalogue index.
    if (shouldScrollToSelectedItem) Controller().ScrollTo(cell->Index(), snapDuration);
    // Handlers may have changed the selected index (a showcase page adds its offset); cells follow it.
    Refresh();
}

engine::ScrollPositionController& StoreScrollView::Controller() const {
    if (!scrollPositionController) throw engine::EngineError("StoreScrollView has no scroll position controller.");
    return *scrollPositionController;
}
