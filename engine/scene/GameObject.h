#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class GameObject;

// How to build an object's components and children. An object made from a blueprint can be copied:
// the copy is built by the same blueprint, so templates (cells, dots, pooled objects) are blueprints.
using Blueprint = std::function<void(GameObject&)>;

// A scene object: a name, an active flag, a transform and components. The world owns every object.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    World& GetWorld() const { return *world; }
    Transform& GetTransform() const { return *transform; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Survives scene loads, with its children.
    void DontDestroyOnLoad();
    bool SurvivesSceneLoad() const { return survivesSceneLoad; }
    bool IsDestroyed() const { return pendingDestroy; }

    const Blueprint& GetBlueprint() const { return blueprint; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), typeid(T));
        return added;
    }

    // The first component that is a T (a class or an interface it implements).
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyed) return match;
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyed) found.push_back(match);
        return found;
    }

    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform->Children())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;

    GameObject(World& world, std::string name, std::unique_ptr<Transform> transform);

    void Attach(std::unique_ptr<Component> component, std::type_index type);

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (T* own : GetComponents<T>()) found.push_back(own);
        for (Transform* child : transform->Children()) child->GetGameObject().CollectInChildren(found, includeInactive);
    }

    World* world;
    std::string name;
    std::vector<std::unique_ptr<Component>> components;
    Transform* transform;
    Blueprint blueprint;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool survivesSceneLoad = false;
    bool pendingDestroy = false;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

}  // namespace engine
