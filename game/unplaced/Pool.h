#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace Core {

// Reuses objects copied from one template (made from a blueprint): handed-out objects are active and
// counted as spawned; given-back ones are inactive and wait in the free list, oldest first.
class Pool {
public:
    explicit Pool(engine::GameObject& templateObject);
    // Makes count inactive copies up front.
    Pool(engine::GameObject& templateObject, int count);

    int SpawnedCount() const { return static_cast<int>(spawnedObjects.size()); }
    engine::GameObject& Obtain();
    // Also adopts an object the pool never handed out.
    void Free(engine::GameObject& free);
    void PullBackSpawnedObjects();
    // Destroys the free objects; spawned ones are left alone.
    void Clear();

private:
    engine::GameObject& Copy() const;

    engine::GameObject* templateObject;
    std::vector<engine::GameObject*> spawnedObjects;
    std::vector<engine::GameObject*> freeObjects;
};

}  // namespace Core
