#pragma once

#include <vector>

#include "engine/scene/CallbackList.h"
#include "engine/ui/RecyclingScrollView.h"
#include "game/store/StoreData.h"

namespace engine {
class ScrollPositionController;
}

class PagingPositionView;

// The showcase: every slime, split into pages that lie side by side and scroll as a whole, with a row of
// page-indicator dots. Presses on the pages' slimes arrive here with catalogue indices.
class PageScrollView : public engine::RecyclingScrollView<StoreItemPageViewVisualData, StoreItemPageViewContext> {
public:
    engine::ScrollPositionController* scrollPositionController = nullptr;
    // Slimes on a full page; at least 1.
    int maxItemsCountInOnePage = 7;
    PagingPositionView* pagingPositionView = nullptr;
    // Receives the presses on slimes of all pages; the last handler's result decides.
    engine::CallbackList<bool(StoreItemViewContext&)> onItemSelected;

    // Splits the slimes into pages, makes one dot per page and goes back to the first page.
    void UpdateData(const std::vector<StoreItemAccumulatedVisualData>& Items);
    // Jumps to the page holding that catalogue index, within this frame; a negative index changes nothing.
    void ShowPageOf(int catalogueIndex);
    // Marks the slime at this catalogue index on whichever page shows it; -1 marks none.
    void MarkSelected(int catalogueIndex);

protected:
    void Awake() override;

private:
    bool OnPressedCell(StoreItemViewContext& ctx);
    void CellSelected(int cellIndex);
    engine::ScrollPositionController& Controller() const;

    StoreItemPageViewContext context;
};
