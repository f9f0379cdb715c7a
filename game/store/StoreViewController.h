#pragma once

#include <string>

#include "game/store/BaseStoreViewController.h"

class StoreScrollView;

// The main screen carousel's controller. At start it selects and highlights the stored last selection or, when
// none is stored or it names no slime, the default slime; a showcase press moves the carousel to the same slime.
class StoreViewController : public BaseStoreViewController<StoreItemAccumulatedVisualData, StoreItemViewContext> {
public:
    using Base = BaseStoreViewController<StoreItemAccumulatedVisualData, StoreItemViewContext>;

    StoreScrollView* scroll = nullptr;
    // Selected at start when the preferences hold no last selection.
    SlimeData* defaultSlimeData = nullptr;

    void InitScroll() override;
    engine::RecyclingScrollView<StoreItemAccumulatedVisualData, StoreItemViewContext>* GetScroll() override;
    // The carousel's press handler.
    bool OnPressedCell(StoreItemViewContext& context);

protected:
    using Base::SelectStoreItem;
    void UpdateScroll() override;
    void OnDestroy() override;

private:
    void SelectAtStart();
    void OnForceSelectedSlime(const ForceCellSelectionData& data);
    // The catalogue index the carousel shows as selected.
    int SelectedIndex() const;
    void OnUpdateScroll(const bool&) { UpdateScroll(); }
    // A slime selected anywhere else (the editor's new one, say) is highlighted here and brought into view.
    void OnSlimeSelected(const std::string& id);
};
