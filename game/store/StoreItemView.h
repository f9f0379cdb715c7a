#pragma once

#include "engine/ui/RecyclingScrollViewCell.h"
#include "game/store/IStoreView.h"
#include "game/store/StoreData.h"
#include "game/store/StoreItemViewData.h"

namespace engine {
class RectTransform;
}

// One carousel cell: a slime's icon and localized name, shown at its own scale while it is the selected one.
class StoreItemView : public engine::RecyclingScrollViewCell<StoreItemAccumulatedVisualData, StoreItemViewContext>,
                      public IStoreView {
public:
    StoreItemViewData storeItemViewData;
    // Mirrors the placement along the axis.
    bool shouldReversePositioning = false;
    float scaleOnSelected = 1.0f;
    float scaleOnNotSelected = 1.0f;
    bool isInteractable = false;
    bool isSelected = false;
    StoreItemViewContext* context = nullptr;

    void SetContext(StoreItemViewContext* value) override { context = value; }
    void UpdateContent(const StoreItemAccumulatedVisualData& itemData) override;
    void UpdatePosition(float position) override;

    void SetSelected(bool value) override;
    void SetInteractable(bool value) override;
    // Presses already reach the carousel through its context; nothing else listens.
    void AddListenerForSelectionButton(const engine::Delegate<void()>&) override {}

protected:
    void Start() override;

private:
    void OnPressedCell();
    engine::RectTransform& Rect() const;
};
