/*
 * Draws one recycled carousel cell from the record and scroll position its scroll view hands it.
 * UpdateContent refills the cell and UpdatePosition places it, while the context shared with the
 * carousel supplies the selected index and the axis and takes the presses. A press changes nothing
 * in the cell itself: UpdateContent sets the selected state from the context.
 */
#include "game/store/StoreItemView.h"

#include "engine/scene/EngineError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"

void StoreItemView::Start() {
    SetSelected(false);
    engine::RectTransform& rect = Rect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.anchoredPosition = {};
    // Comes after the reset above, since UpdatePosition writes one axis and leaves the other as it
    // finds it.
    UpdatePosition(0.0f);
    if (storeItemViewData.selectionButton)
        storeItemViewData.selectionButton->onClick.Add<&StoreItemView::OnPressedCell>(this);
}

void StoreItemView::UpdateContent(const StoreItemAccumulatedVisualData& itemData) {
    // A record without an icon leaves the picture the recycled cell showed before.
    if (storeItemViewData.icon) {
        if (itemData.VisualData.icon) storeItemViewData.icon->sprite = itemData.VisualData.icon;
        // Always this record's: a recycled cell must not keep picturing the slime it showed before.
        storeItemViewData.icon->material = itemData.material;
    }
    if (storeItemViewData.title) {
        if (const LocalizationManager* localization = LocalizationManager::Instance()) {
            const LocalizationParams& name = itemData.VisualData.localization;
            storeItemViewData.title->SetText(localization->SlimeName(name.key, name.number));
        }
    }
    // Index() counts from the view's first item, so it is shifted before comparing: cell 2 of a
    // view starting at 18 is catalogue item 20. Without a context the cell shows as not selected.
    SetSelected(context && Index() + context->firstCatalogueIndex == context->SelectedIndex);
}

void StoreItemView::UpdatePosition(float position) {
    const float p = shouldReversePositioning ? 1.0f - position : position;
    engine::RectTransform& rect = Rect();
    const engine::Rect own = rect.Rect();
    if (context && context->isHorizontal) {
        // Centres the travel on zero: a width of 300 plus an extra 20 gives 320, so p = 0, 0.5 and
        // 1 land at -160, 0 and 160.
        const float extent = own.width + storeItemViewData.size.x;
        rect.anchoredPosition.x = extent * -0.5f + p * extent;
    } else {
        const float extent = own.height + storeItemViewData.size.y;
        rect.anchoredPosition.y = extent * -0.5f + p * extent;
    }
}

void StoreItemView::SetSelected(bool value) {
    isSelected = value;
    if (storeItemViewData.selectionMark) storeItemViewData.selectionMark->SetEnabled(value);
    GetTransform().SetLocalScale(engine::Vector3::One() * (value ? scaleOnSelected : scaleOnNotSelected));
}

void StoreItemView::SetInteractable(bool value) {
    isInteractable = value;
    if (storeItemViewData.selectionButton) storeItemViewData.selectionButton->SetInteractable(value);
}

void StoreItemView::OnPressedCell() {
    if (context && context->OnPressedCell) context->OnPressedCell(this);
}

engine::RectTransform& StoreItemView::Rect() const {
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!rect) throw engine::EngineError("A StoreItemView needs a RectTransform.");
    return *rect;
}
