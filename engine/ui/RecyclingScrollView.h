#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RecyclingScrollViewCell.h"

namespace engine {

// A scroll view that shows a long list with only as many cells as fit in its viewport. The scroll position
// is counted in items: at position s, item d lies at the normalized place (d - s) * cellSpacing + cellOffset,
// and every item whose place lies in [0, 1] gets a cell. Cells are copied from the template when more are
// needed and are never destroyed; those left over are hidden. Something else (usually a scroll position
// controller) decides the position and calls UpdatePosition; the view itself subscribes to nothing.
template <typename TData, typename TContext>
class RecyclingScrollView : public Component {
public:
    using Cell = RecyclingScrollViewCell<TData, TContext>;

    // Designer settings. The template is a blueprint-made object carrying a Cell; copies go beside it.
    GameObject* cellTemplate = nullptr;
    float cellSpacing = 0.2f;
    float cellOffset = 0.5f;
    bool loop = false;

    const std::vector<TData>& ItemsSource() const { return items; }
    // Every cell created so far, in order of creation.
    const std::vector<Cell*>& Cells() const { return cells; }
    TContext* Context() const { return context; }
    float CurrentPosition() const { return currentPosition; }

    // Places the cells for this scroll position.
    void UpdatePosition(float position) {
        currentPosition = position;
        Place();
    }

protected:
    // The view's own creation step; a subclass that sets things up first calls it at the end of its Awake.
    void Awake() override {
        if (cellTemplate) cellTemplate->SetActive(false);
    }

    // A cell's own start step runs in the frame after the cell was first shown and may reset what placing
    // set on it, so cells shown for the first time are placed again after it. A subclass that overrides this
    // calls it.
    void LateUpdate() override {
        if (placeAgainCount == 0) return;
        --placeAgainCount;
        Place();
    }

    void SetItems(std::vector<TData> data) { items = std::move(data); }

    // Gives the context to every cell, present and future.
    void SetContext(TContext* value) {
        context = value;
        for (Cell* cell : cells) cell->SetContext(context);
    }

    // Places again at the current position: for new data or a changed selection.
    void Refresh() { Place(); }

private:
    // Tolerance on the viewport's ends, so that a cell exactly at 0 or 1 is not lost to rounding.
    static constexpr float PlaceTolerance = 1e-4f;

    void Place() {
        if (!(cellSpacing > 0.0f)) throw EngineError("A scroll view's cell spacing must be above zero.");
        const int count = static_cast<int>(items.size());
        std::size_t used = 0;
        if (count > 0) {
            const int first = static_cast<int>(std::floor(currentPosition - cellOffset / cellSpacing));
            for (int d = first;; ++d) {
                const float place = (static_cast<float>(d) - currentPosition) * cellSpacing + cellOffset;
                if (place > 1.0f + PlaceTolerance) break;
                if (place < -PlaceTolerance) continue;
                Show(CellAt(used++), d, count, place);
            }
        }
        for (std::size_t i = used; i < cells.size(); ++i) cells[i]->SetVisible(false);
    }

    void Show(Cell& cell, int d, int count, float place) {
        const bool inRange = d >= 0 && d < count;
        if (!inRange && !loop) {
            cell.SetVisible(false);
            return;
        }
        cell.index = inRange ? d : ((d % count) + count) % count;
        if (!cell.everShown) {
            cell.everShown = true;
            placeAgainCount = 2;
        }
        cell.SetVisible(true);
        cell.UpdateContent(items[static_cast<std::size_t>(cell.index)]);
        cell.UpdatePosition(place);
    }

    Cell& CellAt(std::size_t slot) {
        while (cells.size() <= slot) cells.push_back(&CreateCell());
        return *cells[slot];
    }

    Cell& CreateCell() {
        if (!cellTemplate) throw EngineError("A scroll view has no cell template.");
        GameObject& copy = GetWorld().Instantiate(*cellTemplate, cellTemplate->GetTransform().Parent());
        copy.SetActive(false);
        Cell* cell = copy.GetComponent<Cell>();
        if (!cell) throw EngineError("A scroll view's cell template carries no cell of the view's kind.");
        cell->SetContext(context);
        return *cell;
    }

    std::vector<TData> items;
    std::vector<Cell*> cells;
    TContext* context = nullptr;
    float currentPosition = 0.0f;
    int placeAgainCount = 0;
};

}  // namespace engine
