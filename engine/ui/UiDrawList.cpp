/*
 * Builds the UI draw list by letting each root canvas append its items, in the order the registry
 * lists them.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

void CollectUiDrawList(World& world, std::vector<UiDrawItem>& items) {
    items.clear();
    for (const Canvas* canvas : world.Get<CanvasRegistry>().All())
        if (canvas->IsRoot()) canvas->CollectDrawItems(items);
}

}  // namespace engine
