/*
 * Keeps enabled canvases sorted by sort order, then by a growing number given on each Add, so a
 * canvas enabled again comes after the others of its order.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>
#include <tuple>

#include "engine/ui/Canvas.h"

namespace engine {

void CanvasRegistry::Add(Canvas& canvas) {
    canvas.enableSequence = nextSequence++;
    canvases.push_back(&canvas);
    Resort();
}

void CanvasRegistry::Remove(Canvas& canvas) { std::erase(canvases, &canvas); }

void CanvasRegistry::Resort() {
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return std::tuple(a->sortingOrder, a->enableSequence) < std::tuple(b->sortingOrder, b->enableSequence);
    });
}

}  // namespace engine
