/*
 * Connects the main carousel to the slime catalogue, the stored selection and the event channels.
 * InitScroll fills the carousel, selects the starting slime and subscribes; afterwards events
 * refill the list or move the highlight. Selection and highlight are separate steps: the base
 * class selects by id, and ForcePressCell shows the index without calling the press handlers.
 */
#include "game/store/StoreViewController.h"

#include "game/store/StoreItemView.h"
#include "game/store/StoreRepository.h"
#include "game/store/StoreScrollView.h"

namespace {

using ForceChannel = GameEventsSystem<StoreViewControllerEvent, ForceCellSelectionData>;
using UpdateChannel = GameEventsSystem<StoreViewControllerEvent, bool>;
using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

}  // namespace

void StoreViewController::InitScroll() {
    if (!scroll) throw engine::EngineError("StoreViewController has no scroll.");
    ForceChannel::Instance().Subscribe<&StoreViewController::OnForceSelectedSlime>(
        StoreViewControllerEvent::ForceSelectedSlime, this);
    // The list is filled before SelectAtStart, which scrolls to one of its entries.
    scroll->UpdateData(GetVisualData());
    scroll->onItemSelected.Add<&StoreViewController::OnPressedCell>(this);
    SelectAtStart();
    UpdateChannel::Instance().Subscribe<&StoreViewController::OnUpdateScroll>(StoreViewControllerEvent::UpdateScroll,
                                                                              this);
    // Subscribed after SelectAtStart, so OnSlimeSelected does not run for anything raised on this
    // channel during the starting selection.
    SelectionChannel::Instance().Subscribe<&StoreViewController::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected,
                                                                                  this);
}

engine::RecyclingScrollView<StoreItemAccumulatedVisualData, StoreItemViewContext>* StoreViewController::GetScroll() {
    return scroll;
}

// The result goes back to StoreScrollView::OnPressedCell, where false restores the previous index.
bool StoreViewController::OnPressedCell(StoreItemViewContext& context) {
    return Base::OnPressedCell(context.itemView, context.SelectedIndex);
}

int StoreViewController::SelectedIndex() const {
    // The -1 can't equal a found index, so OnSlimeSelected then treats every known slime as a
    // change.
    return scroll && scroll->Context() ? scroll->Context()->SelectedIndex : -1;
}

void StoreViewController::UpdateScroll() { scroll->UpdateData(GetVisualData()); }

// The channels are shared instances that this controller does not own, so each subscription made
// in InitScroll is taken back here.
void StoreViewController::OnDestroy() {
    ForceChannel::Instance().UnSubscribe<&StoreViewController::OnForceSelectedSlime>(
        StoreViewControllerEvent::ForceSelectedSlime, this);
    UpdateChannel::Instance().UnSubscribe<&StoreViewController::OnUpdateScroll>(StoreViewControllerEvent::UpdateScroll,
                                                                                this);
    SelectionChannel::Instance().UnSubscribe<&StoreViewController::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected,
                                                                                    this);
}

// A stored id that names no slime (gone with a removed slime, or never valid) gives way to the default, so the
// toy never starts with nothing selected. The pick is shown as the carousel's highlight wherever it lies.
void StoreViewController::SelectAtStart() {
    const std::string stored = StoreRepository::GetLastSelectedItemId();
    // An empty id skips the lookup and goes straight to the default, as an unknown one does after
    // it.
    int index = stored.empty() ? -1 : ConvertIdToIndex(stored);
    if (index < 0) {
        if (!defaultSlimeData) throw engine::EngineError("StoreViewController has no defaultSlimeData.");
        index = ConvertIdToIndex(defaultSlimeData->idData.id);
        if (index < 0) throw engine::EngineError("StoreViewController's defaultSlimeData is not in the catalogue.");
    }
    // If the stored id stands at index 3, the base selects that slime's id and the carousel then
    // highlights and jumps to cell 3.
    Base::SelectStoreItem(nullptr, slimesData->slimes[static_cast<std::size_t>(index)]->idData.id);
    scroll->ForcePressCell({.index = index, .storeView = nullptr});
}

// Follows selections by id. An id that is not in the catalogue gives a negative index and leaves
// the carousel as it is.
void StoreViewController::OnSlimeSelected(const std::string& id) {
    // A press on the carousel itself already shows its index and scrolls there.
    const int index = ConvertIdToIndex(id);
    if (index >= 0 && index != SelectedIndex()) scroll->ForcePressCell({.index = index, .storeView = nullptr});
}

void StoreViewController::OnForceSelectedSlime(const ForceCellSelectionData& data) { scroll->ForcePressCell(data); }
