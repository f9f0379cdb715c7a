/*
 * Keeps a game object's own state and tells the world when its active flag or its components
 * change, leaving the follow-up to the world.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, std::unique_ptr<Transform> ownTransform)
    : world(&world), name(std::move(name)), transform(ownTransform.get()) {
    ownTransform->gameObject = this;
    components.push_back(std::move(ownTransform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Read before the flag changes, so the world is told the state from before.
    const bool wasActive = activeInHierarchy;
    activeSelf = value;
    world->OnActiveChanged(*this, wasActive);
}

void GameObject::DontDestroyOnLoad() {
    Transform* root = transform;
    while (root->Parent()) root = root->Parent();
    root->GetGameObject().survivesSceneLoad = true;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component& added = *component;
    // Owner and order are set before the world hears of the component, whose own calls go through
    // gameObject.
    added.gameObject = this;
    added.executionOrder = world->ExecutionOrderOf(type);
    components.push_back(std::move(component));
    world->OnComponentAttached(added);
}

}  // namespace engine
