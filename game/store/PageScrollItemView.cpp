#include "game/store/PageScrollItemView.h"

#include "engine/scene/EngineError.h"
#include "engine/ui/RectTransform.h"
#include "game/store/StoreScrollView.h"

namespace {

engine::RectTransform& RectOf(const engine::Component& page) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&page.GetTransform());
    if (!rect) throw engine::EngineError("A PageScrollItemView needs a RectTransform.");
    return *rect;
}

}  // namespace

void PageScrollItemView::Start() {
    engine::RectTransform& rect = RectOf(*this);
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.anchoredPosition = {};
    UpdatePosition(0.0f);
}

void PageScrollItemView::UpdateContent(const StoreItemPageViewVisualData& pageItemVisualData) {
    auto* carousel = GetComponent<StoreScrollView>();
    if (!carousel) throw engine::EngineError("A showcase page needs a StoreScrollView on its own object.");
    pageVisualData = pageItemVisualData;
    // The rows mark the selected slime by its catalogue index, as a press on them leaves it.
    StoreItemViewContext& rows = *carousel->Context();
    rows.firstCatalogueIndex = pageVisualData.CatalogueIndex(0);
    if (context) rows.SelectedIndex = context->selectedSlimeIndex;
    carousel->UpdateData(pageItemVisualData.items);
    // Exactly one such handler however often the page cell is reused.
    carousel->onItemSelected.Remove<&PageScrollItemView::OnItemSelectedHasBeenSelected>(this);
    carousel->onItemSelected.Add<&PageScrollItemView::OnItemSelectedHasBeenSelected>(this);
}

void PageScrollItemView::UpdatePosition(float position) {
    engine::RectTransform& rect = RectOf(*this);
    const float extent = rect.Rect().width + static_cast<float>(storeItemViewData.pageSizeInPixels);
    rect.anchoredPosition.x = extent * -0.5f + position * extent;
}

bool PageScrollItemView::OnItemSelectedHasBeenSelected(StoreItemViewContext& storeItemViewContext) {
    // Made in the page carousel's own context, so that carousel keeps the catalogue index afterwards.
    storeItemViewContext.SelectedIndex = pageVisualData.CatalogueIndex(storeItemViewContext.SelectedIndex);
    if (context && context->OnPressedCell) return context->OnPressedCell(storeItemViewContext);
    return true;
}
