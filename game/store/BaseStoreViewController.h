#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/EngineError.h"
#include "engine/ui/RecyclingScrollView.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/store/StoreData.h"

class IStoreView;

// A slime picker's controller: fills its scroll view from the catalogue, in catalogue order, and turns a
// press on a cell (a catalogue index) into the selection of that slime for the whole system.
template <typename TData, typename TContext>
class BaseStoreViewController : public engine::Component {
public:
    // Connects the scroll view and fills it.
    virtual void InitScroll() = 0;
    virtual engine::RecyclingScrollView<TData, TContext>* GetScroll() = 0;

    bool OnPressedCell(IStoreView* storeItemView, int index) {
        if (!slimesData || index < 0 || index >= static_cast<int>(slimesData->slimes.size()))
            throw engine::EngineError("A pressed cell's index is outside the slime catalogue.");
        SelectStoreItem(storeItemView, slimesData->slimes[static_cast<std::size_t>(index)]->idData.id);
        return true;
    }

protected:
    // The catalogue is fetched once, when the picker first starts.
    void Start() override {
        slimesData = GameController::GetSlimesData();
        if (!slimesData) throw engine::EngineError("The slime pickers need a GameController with a catalogue.");
        InitScroll();
    }

    // Rebuilds the scroll view's list from the catalogue.
    virtual void UpdateScroll() = 0;

    virtual void SelectStoreItem(IStoreView* view, const std::string& slimeId) {
        (void)view;
        GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, slimeId);
    }

    // The first entry with exactly this id; -1 when there is none.
    int ConvertIdToIndex(const std::string& id) const {
        for (std::size_t i = 0; i < slimesData->slimes.size(); ++i)
            if (slimesData->slimes[i]->idData.id == id) return static_cast<int>(i);
        return -1;
    }

    // A new list on every call, one record per catalogue entry, so position k stands for catalogue index k.
    std::vector<StoreItemAccumulatedVisualData> GetVisualData() const {
        std::vector<StoreItemAccumulatedVisualData> visualData;
        visualData.reserve(slimesData->slimes.size());
        for (const auto& entry : slimesData->slimes) visualData.push_back(CreateStoreItemAccumulatedVisualData(*entry));
        return visualData;
    }

    static StoreItemAccumulatedVisualData CreateStoreItemAccumulatedVisualData(const SlimeData& slimeData) {
        return {.VisualData = slimeData.storeItemViewData, .material = slimeData.slime.material, .isSelected = false};
    }

    SlimesData* slimesData = nullptr;
};
