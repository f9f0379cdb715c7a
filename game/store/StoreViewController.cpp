#include "game/store/StoreViewController.h"

#include "game/store/StoreItemView.h"
#include "game/store/StoreRepository.h"
#include "game/store/StoreScrollView.h"

namespace {

using ForceChannel = GameEventsSystem<StoreViewControllerEvent, ForceCellSelectionData>;
using UpdateChannel = GameEventsSystem<StoreViewControllerEvent, bool>;

}  // namespace

void StoreViewController::InitScroll() {
    if (!scroll) throw engine::EngineError("StoreViewController has no scroll.");
    ForceChannel::Instance().Subscribe<&StoreViewController::OnForceSelectedSlime>(
        StoreViewControllerEvent::ForceSelectedSlime, this);
    scroll->UpdateData(GetVisualData());
    scroll->onItemSelected.Add<&StoreViewController::OnPressedCell>(this);
    std::string id = StoreRepository::GetLastSelectedItemId();
    if (id.empty()) {
        if (!defaultSlimeData) throw engine::EngineError("StoreViewController has no defaultSlimeData.");
        id = defaultSlimeData->idData.id;
    }
    SelectStoreItem(ConvertIdToIndex(id), id);
    UpdateChannel::Instance().Subscribe<&StoreViewController::OnUpdateScroll>(StoreViewControllerEvent::UpdateScroll,
                                                                              this);
}

engine::RecyclingScrollView<StoreItemAccumulatedVisualData, StoreItemViewContext>* StoreViewController::GetScroll() {
    return scroll;
}

bool StoreViewController::OnPressedCell(StoreItemViewContext& context) {
    return Base::OnPressedCell(context.itemView, context.SelectedIndex);
}

void StoreViewController::UpdateScroll() { scroll->UpdateData(GetVisualData()); }

void StoreViewController::OnDestroy() {
    ForceChannel::Instance().UnSubscribe<&StoreViewController::OnForceSelectedSlime>(
        StoreViewControllerEvent::ForceSelectedSlime, this);
    UpdateChannel::Instance().UnSubscribe<&StoreViewController::OnUpdateScroll>(StoreViewControllerEvent::UpdateScroll,
                                                                                this);
}

void StoreViewController::SelectStoreItem(int index, const std::string& id) {
    const auto& cells = scroll->Cells();
    if (index < 0 || index >= static_cast<int>(cells.size())) return;
    Base::SelectStoreItem(dynamic_cast<IStoreView*>(cells[static_cast<std::size_t>(index)]), id);
}

void StoreViewController::OnForceSelectedSlime(const ForceCellSelectionData& data) { scroll->ForcePressCell(data); }
