#pragma once

#include <string>

#include "game/store/BaseStoreViewController.h"

class PageScrollView;

// The showcase's controller. A press selects the slime and moves the main carousel to it as well; nothing is
// selected at start.
class AllSlimesStoreViewController
    : public BaseStoreViewController<StoreItemPageViewVisualData, StoreItemPageViewContext> {
public:
    using Base = BaseStoreViewController<StoreItemPageViewVisualData, StoreItemPageViewContext>;

    PageScrollView* scroll = nullptr;

    void InitScroll() override;
    engine::RecyclingScrollView<StoreItemPageViewVisualData, StoreItemPageViewContext>* GetScroll() override;
    // The showcase's press handler; the context's index already is a catalogue index.
    bool OnPressedCell(StoreItemViewContext& context);

protected:
    void UpdateScroll() override;
    void OnDestroy() override;

private:
    void OnUpdateScroll(const bool&) { UpdateScroll(); }
    void OnSlimeSelected(const std::string& id);
};
