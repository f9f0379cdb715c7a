/*
 * Keeps plain pointers to copies of a template in two lists, free and spawned. Obtain moves an
 * object to the spawned list, making a copy when none is free, and Free moves it back. The world
 * makes and destroys the objects, so nothing else may destroy one while it is listed here.
 */
#include "game/unplaced/Pool.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Core {

Pool::Pool(engine::GameObject& templateObject) : templateObject(&templateObject) {}

Pool::Pool(engine::GameObject& templateObject, int count) : Pool(templateObject) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject& copy = Copy();
        copy.SetActive(false);
        freeObjects.push_back(&copy);
    }
}

engine::GameObject& Pool::Copy() const { return templateObject->GetWorld().Instantiate(*templateObject); }

engine::GameObject& Pool::Obtain() {
    if (freeObjects.empty()) {
        // The copy keeps the template's active state.
        engine::GameObject& copy = Copy();
        spawnedObjects.push_back(&copy);
        return copy;
    }
    engine::GameObject& reused = *freeObjects.front();
    reused.SetActive(true);
    spawnedObjects.push_back(&reused);
    freeObjects.erase(freeObjects.begin());
    return reused;
}

void Pool::Free(engine::GameObject& free) {
    // An object given back twice is listed once; otherwise two later Obtain calls would hand out
    // the same one.
    if (std::find(freeObjects.begin(), freeObjects.end(), &free) == freeObjects.end()) freeObjects.push_back(&free);
    free.SetActive(false);
    const auto spawned = std::find(spawnedObjects.begin(), spawnedObjects.end(), &free);
    if (spawned != spawnedObjects.end()) spawnedObjects.erase(spawned);
}

void Pool::PullBackSpawnedObjects() {
    // Free erases from spawnedObjects, so the loop walks a list moved out of it; erasing from the
    // list being walked would invalidate the iteration.
    const std::vector<engine::GameObject*> spawned = std::move(spawnedObjects);
    spawnedObjects.clear();
    for (engine::GameObject* object : spawned) Free(*object);
}

void Pool::Clear() {
    while (!freeObjects.empty()) {
        engine::GameObject* last = freeObjects.back();
        freeObjects.pop_back();
        last->GetWorld().Destroy(*last);
    }
}

}  // namespace Core
