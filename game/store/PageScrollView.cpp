/*
 * Cuts the slime list into pages and keeps three things in step: the page items, the scroll
 * controller's count and position, and the dots. Pages share one context, through which they read
 * the slime to mark and send presses back up to onItemSelected. The controller reports the page it
 * settles on, which moves the current dot.
 */
#include "game/store/PageScrollView.h"

#include "engine/scene/EngineError.h"
#include "engine/ui/ScrollPositionController.h"
#include "game/store/PagingPositionView.h"

void PageScrollView::Awake() {
    context.OnPressedCell = engine::Delegate<bool(StoreItemViewContext&)>::Bind<&PageScrollView::OnPressedCell>(this);
    SetContext(&context);
    // With no controller nothing is connected here; Controller() throws once data is set.
    if (scrollPositionController) {
        scrollPositionController->OnItemSettled.Add<&PageScrollView::CellSelected>(this);
        scrollPositionController->OnPositionChanged.Add<&PageScrollView::UpdatePosition>(this);
    }
    RecyclingScrollView::Awake();
}

void PageScrollView::UpdateData(const std::vector<StoreItemAccumulatedVisualData>& Items) {
    if (maxItemsCountInOnePage < 1) throw engine::EngineError("PageScrollView needs at least one slime a page.");
    if (!pagingPositionView) throw engine::EngineError("PageScrollView has no PagingPositionView.");
    const std::size_t size = static_cast<std::size_t>(maxItemsCountInOnePage);
    std::vector<StoreItemPageViewVisualData> pages;
    // With 7 to a page, 16 slimes give first = 0, 7 and 14, so pages 0 and 1 hold 7 slimes and
    // page 2 the last 2.
    for (std::size_t first = 0; first < Items.size(); first += size) {
        const std::size_t last = std::min(first + size, Items.size());
        pages.push_back({.items = {Items.begin() + static_cast<std::ptrdiff_t>(first),
                                   Items.begin() + static_cast<std::ptrdiff_t>(last)},
                         .pageNumber = static_cast<int>(first / size),
                         .defaultCountItemsOnPage = maxItemsCountInOnePage});
    }
    const int count = static_cast<int>(pages.size());
    pagingPositionView->UpdatePagesCount(count);
    SetItems(std::move(pages));
    Controller().SetDataCount(count);
    // Back to page 0, which matches the dot that UpdatePagesCount has just marked.
    Controller().ScrollTo(0, 0.0f);
    Refresh();
}

void PageScrollView::ShowPageOf(int catalogueIndex) {
    if (catalogueIndex < 0 || maxItemsCountInOnePage < 1) return;
    // Integer division gives the page: at 7 to a page, index 9 is on page 1.
    Controller().ScrollTo(catalogueIndex / maxItemsCountInOnePage, 0.0f);
    Controller().Step(0.0f);
    Refresh();
}

void PageScrollView::MarkSelected(int catalogueIndex) {
    // Pages copy this index into their rows only when their content is updated, hence the refresh.
    context.selectedSlimeIndex = catalogueIndex;
    Refresh();
}

bool PageScrollView::OnPressedCell(StoreItemViewContext& ctx) {
    // With no handler connected, a press still reports true.
    if (onItemSelected.Empty()) return true;
    return onItemSelected.Invoke(ctx);
}

// Runs when the pager has snapped to a page.
void PageScrollView::CellSelected(int cellIndex) {
    context.SelectedIndex = cellIndex;
    if (pagingPositionView) pagingPositionView->SetCurrentPage(cellIndex);
}

engine::ScrollPositionController& PageScrollView::Controller() const {
    if (!scrollPositionController) throw engine::EngineError("PageScrollView has no scroll position controller.");
    return *scrollPositionController;
}
