#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Subsystem.h"

namespace engine {

class Canvas;

// Every enabled canvas of a world, bottom first: ascending sort order, equal orders in the order they were
// enabled. Canvases inside another canvas are listed too; walkers skip those that are not roots.
class CanvasRegistry : public Subsystem {
public:
    const std::vector<Canvas*>& All() const { return canvases; }
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Resort();

private:
    std::vector<Canvas*> canvases;
    std::uint64_t nextSequence = 0;
};

}  // namespace engine
