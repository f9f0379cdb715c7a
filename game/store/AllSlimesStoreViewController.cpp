#include "game/store/AllSlimesStoreViewController.h"

#include "game/store/PageScrollView.h"
#include "game/store/StoreItemView.h"

namespace {

using UpdateChannel = GameEventsSystem<StoreViewControllerEvent, bool>;

}  // namespace

void AllSlimesStoreViewController::InitScroll() {
    if (!scroll) throw engine::EngineError("AllSlimesStoreViewController has no scroll.");
    UpdateScroll();
    // Opened for the first time, the showcase shows the page of the slime picked so far.
    scroll->ShowPageOf(ConvertIdToIndex(GameController::SelectedSlimeId()));
    UpdateChannel::Instance().Subscribe<&AllSlimesStoreViewController::OnUpdateScroll>(
        StoreViewControllerEvent::UpdateScroll, this);
    scroll->onItemSelected.Add<&AllSlimesStoreViewController::OnPressedCell>(this);
}

engine::RecyclingScrollView<StoreItemPageViewVisualData, StoreItemPageViewContext>*
AllSlimesStoreViewController::GetScroll() {
    return scroll;
}

bool AllSlimesStoreViewController::OnPressedCell(StoreItemViewContext& context) {
    const int index = context.SelectedIndex;
    IStoreView* view = context.itemView;
    Base::OnPressedCell(view, index);
    GameEventsSystem<StoreViewControllerEvent, ForceCellSelectionData>::Instance().Raise(
        StoreViewControllerEvent::ForceSelectedSlime, {.index = index, .storeView = view});
    return true;
}

void AllSlimesStoreViewController::UpdateScroll() { scroll->UpdateData(GetVisualData()); }

void AllSlimesStoreViewController::OnDestroy() {
    UpdateChannel::Instance().UnSubscribe<&AllSlimesStoreViewController::OnUpdateScroll>(
        StoreViewControllerEvent::UpdateScroll, this);
}
