/*
 * Fills the showcase's pages from the slime catalogue and keeps its mark on the selected slime. A
 * press arrives through scroll->onItemSelected with a catalogue index and leaves as two events,
 * the selection by id and the forced selection by index; the selection event also comes back here
 * to move the mark. The base's Start fetches the catalogue before it calls InitScroll, and the id
 * lookups rely on that order.
 */
#include "game/store/AllSlimesStoreViewController.h"

#include "game/store/PageScrollView.h"
#include "game/store/StoreItemView.h"

namespace {

using UpdateChannel = GameEventsSystem<StoreViewControllerEvent, bool>;
using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

}  // namespace

void AllSlimesStoreViewController::InitScroll() {
    if (!scroll) throw engine::EngineError("AllSlimesStoreViewController has no scroll.");
    // Opened for the first time, the showcase shows the page of the slime picked so far, marked.
    const int picked = ConvertIdToIndex(GameController::SelectedSlimeId());
    scroll->MarkSelected(picked);
    UpdateScroll();
    // Must follow UpdateScroll, whose UpdateData goes back to the first page. For an id that is
    // not in the catalogue, picked is -1: nothing is marked and the first page stays.
    scroll->ShowPageOf(picked);
    UpdateChannel::Instance().Subscribe<&AllSlimesStoreViewController::OnUpdateScroll>(
        StoreViewControllerEvent::UpdateScroll, this);
    SelectionChannel::Instance().Subscribe<&AllSlimesStoreViewController::OnSlimeSelected>(
        StoreEvent::ItemHasBeenSelected, this);
    scroll->onItemSelected.Add<&AllSlimesStoreViewController::OnPressedCell>(this);
}

engine::RecyclingScrollView<StoreItemPageViewVisualData, StoreItemPageViewContext>*
AllSlimesStoreViewController::GetScroll() {
    return scroll;
}

bool AllSlimesStoreViewController::OnPressedCell(StoreItemViewContext& context) {
    const int index = context.SelectedIndex;
    IStoreView* view = context.itemView;
    // Throws for an index outside the catalogue, so the forced selection below is raised only for
    // a valid one.
    Base::OnPressedCell(view, index);
    GameEventsSystem<StoreViewControllerEvent, ForceCellSelectionData>::Instance().Raise(
        StoreViewControllerEvent::ForceSelectedSlime, {.index = index, .storeView = view});
    return true;
}

void AllSlimesStoreViewController::OnSlimeSelected(const std::string& id) {
    scroll->MarkSelected(ConvertIdToIndex(id));
}

void AllSlimesStoreViewController::UpdateScroll() { scroll->UpdateData(GetVisualData()); }

void AllSlimesStoreViewController::OnDestroy() {
    UpdateChannel::Instance().UnSubscribe<&AllSlimesStoreViewController::OnUpdateScroll>(
        StoreViewControllerEvent::UpdateScroll, this);
    SelectionChannel::Instance().UnSubscribe<&AllSlimesStoreViewController::OnSlimeSelected>(
        StoreEvent::ItemHasBeenSelected, this);
}
