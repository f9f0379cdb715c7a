#pragma once

#include <vector>

#include "engine/scene/CallbackList.h"
#include "engine/ui/RecyclingScrollView.h"
#include "game/store/StoreData.h"

namespace engine {
class ScrollPositionController;
}

// The carousel of slime cells: places them along one axis by the scroll position, shows the selected one at
// its own scale, hands presses to its handlers and scrolls to the pressed or forced cell.
class StoreScrollView : public engine::RecyclingScrollView<StoreItemAccumulatedVisualData, StoreItemViewContext> {
public:
    engine::ScrollPositionController* scrollPositionController = nullptr;
    // Seconds of the scroll to a pressed cell.
    float snapDuration = 0.4f;
    bool isHorizontal = true;
    bool shouldScrollToSelectedItem = true;
    // Told of every press; the last handler's result accepts or rejects it.
    engine::CallbackList<bool(StoreItemViewContext&)> onItemSelected;

    void UpdateData(std::vector<StoreItemAccumulatedVisualData> data);
    // Shows the index as selected and jumps there within this frame, without telling onItemSelected.
    void ForcePressCell(const ForceCellSelectionData& data);
    // The cells' press callback.
    void OnPressedCell(StoreItemView* cell);
    // Settling on a cell by dragging selects nothing.
    void CellSelected(int cellIndex) { (void)cellIndex; }

protected:
    void Awake() override;

private:
    engine::ScrollPositionController& Controller() const;

    StoreItemViewContext context;
};
