#pragma once

#include <algorithm>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Subsystem.h"

namespace engine {

// Something on screen that catches pointers (an image, a button, a text set to block touches).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // Screen pixels, origin bottom left.
    virtual bool HitsScreenPoint(Vector2 screenPoint) const = 0;
};

// Every pointer target that is currently active, in the order they became active. User interface elements
// join when enabled and leave when disabled.
class PointerTargets : public Subsystem {
public:
    void Add(PointerTarget* target) { targets.push_back(target); }
    void Remove(PointerTarget* target) { std::erase(targets, target); }
    const std::vector<PointerTarget*>& All() const { return targets; }

    bool AnyHits(Vector2 screenPoint) const {
        return std::any_of(targets.begin(), targets.end(),
                           [screenPoint](const PointerTarget* t) { return t->HitsScreenPoint(screenPoint); });
    }

private:
    std::vector<PointerTarget*> targets;
};

}  // namespace engine
