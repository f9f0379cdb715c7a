#pragma once

#include "engine/ui/RecyclingScrollViewCell.h"
#include "game/store/StoreData.h"

// One showcase page. Its object also carries the page's own carousel, which shows the page's slimes and
// takes the presses on them; the page turns their positions into catalogue indices.
class PageScrollItemView
    : public engine::RecyclingScrollViewCell<StoreItemPageViewVisualData, StoreItemPageViewContext> {
public:
    StoreItemPageViewData storeItemViewData;
    engine::Delegate<void(StoreItemViewContext&)> onItemSelected;
    StoreItemPageViewContext* context = nullptr;
    StoreItemPageViewVisualData pageVisualData;

    void SetContext(StoreItemPageViewContext* value) override { context = value; }
    void UpdateContent(const StoreItemPageViewVisualData& pageItemVisualData) override;
    // Pages always lie along the horizontal axis.
    void UpdatePosition(float position) override;

protected:
    void Start() override;

private:
    bool OnItemSelectedHasBeenSelected(StoreItemViewContext& storeItemViewContext);
};
