/*
 * Runs the frame loop and carries components through their life: attach, Awake, OnEnable, Start,
 * the frame callbacks, OnDisable, OnDestroy. New components wait in addedComponents until they are
 * merged into the sorted list that the passes walk. Activation is worked out from the hierarchy
 * and delivered as callbacks, except during a scene build, which holds them back until the scene
 * is complete. Destroy only queues; the end of the frame runs the last callbacks and then frees
 * the memory.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <tuple>

#include "engine/scene/EngineError.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

// Pre-order walk of an object and its descendants.
template <typename F>
void ForEachInTree(GameObject& root, F&& visit) {
    visit(root);
    // Index loop: a callback may add children while we walk.
    const auto& children = root.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) ForEachInTree(children[i]->GetGameObject(), visit);
}

// Start passes repeat while starts add startable components; a bound keeps a runaway chain finite.
constexpr int MaxStartPasses = 8;

}  // namespace

// Equal execution orders fall back to attachment order, so two different components never tie:
// order -10 runs before 0, and at order 0 sequence 3 runs before 7.
bool World::RunsBefore(const Component* a, const Component* b) {
    return std::tuple(a->executionOrder, a->sequence) < std::tuple(b->executionOrder, b->sequence);
}

World::World() : routines(time) {
    components.reserve(1024);
    addedComponents.reserve(256);
}

World::~World() {
    // Roots are collected first because OnDestroy may create objects, which would invalidate an
    // iterator over the object list.
    std::vector<GameObject*> roots;
    for (const auto& object : objects)
        if (!object->GetTransform().Parent()) roots.push_back(object.get());
    for (GameObject* root : roots) DestroyNow(*root);
    FreeDestroyed();
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    return Create(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject& World::Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), std::move(transform))));
    GameObject& object = *objects.back();
    // Linked directly, without a parent change: the new object has nothing to wake yet, so
    // refreshing its flag is enough.
    if (parent) {
        object.transform->parent = parent;
        parent->children.push_back(object.transform);
    }
    RefreshActiveInHierarchy(object);
    return object;
}

GameObject& World::CreateFromBlueprint(std::string name, Blueprint blueprint, Transform* parent) {
    GameObject& object = CreateGameObject(std::move(name), parent);
    Build(object, std::move(blueprint), true);
    return object;
}

void World::Build(GameObject& object, Blueprint blueprint, bool active) {
    // Built while inactive, so no component wakes before the blueprint has set every field.
    object.SetActive(false);
    if (blueprint) blueprint(object);
    // Stored only after it has run, since the move empties the local one. Until then the object
    // can't be copied.
    object.blueprint = std::move(blueprint);
    object.SetActive(active);
}

// Copies the name, local transform values and active flag; components are built afresh, so changes
// made to the original's components since its build are not carried over. The blueprint runs after
// the transform is cloned, so what it sets there wins.
GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    if (!original.blueprint) {
        throw EngineError("Can't copy '" + original.Name() + "': it was not made from a blueprint.");
    }
    GameObject& copy = Create(original.name, original.transform->CloneLocal(), parent);
    Build(copy, original.blueprint, original.activeSelf);
    return copy;
}

// Marks the whole tree at once but queues only its top, because DestroyNow walks down from there.
// An object below one already marked is therefore not queued again.
void World::Destroy(GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().pendingDestroy) return;
    ForEachInTree(object, [](GameObject& o) { o.pendingDestroy = true; });
    destroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
    if (&component == component.gameObject->transform) {
        Log::Error("A transform can't be destroyed; destroy its object instead.");
        return;
    }
    // The same component may be queued twice; DestroyPending skips it the second time.
    componentDestroyQueue.push_back(&component);
}

GameObject* World::Find(const std::string& name) const {
    for (const auto& object : objects)
        if (object->name == name && object->activeInHierarchy) return object.get();
    return nullptr;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes[name] = std::move(builder); }

// The last name given before the end of the frame wins, and an empty one cancels the request.
void World::LoadScene(const std::string& name) { sceneToLoad = name; }

// Replaces the scene before returning, so pointers to the old scene's objects dangle afterwards.
void World::LoadSceneNow(const std::string& name) { ReplaceScene(name); }

int World::ExecutionOrderOf(std::type_index type) const {
    const auto found = executionOrders.find(type);
    return found == executionOrders.end() ? 0 : found->second;
}

void World::RunFrame(float unscaledDeltaTime) {
    // Cleared first, so a request made during this frame asks for another one.
    frameRequested = false;
    time.BeginFrame(unscaledDeltaTime);
    input.BeginFrame();
    // RunPendingStarts merges again, but the fixed steps come before it and need the list up to
    // date.
    MergeAddedComponents();
    RunFixedSteps();
    RunPendingStarts();
    Dispatch(&Component::Update);
    routines.ResumeDue();
    Dispatch(&Component::LateUpdate);
    if (frameRenderer) frameRenderer->RenderScene(*this);
    Dispatch(&Component::OnGUI);
    if (frameRenderer) frameRenderer->RenderImmediate(*this);
    // Posted work runs after drawing: what it changes shows in the next frame, but what it
    // destroys goes at the end of this one.
    mainThreadQueue.Drain();
    EndOfFrame();
}

// The current game time means a frame is wanted now, and no value means that nothing here asks for
// one. Timers run on a different clock, so ask the queue's NextTimerDue for those.
std::optional<double> World::NextFrameDue() const {
    const bool wantedNow = frameRequested || input.HasActivity() || mainThreadQueue.HasPosted() ||
                           !addedComponents.empty() || !sceneToLoad.empty() || quitRequested;
    if (wantedNow) return time.GameTime();
    return routines.NextResumeTime();
}

void World::PassIdleTime(float unscaledSeconds) { time.PassIdle(unscaledSeconds); }

void World::RunFixedSteps() {
    // The accumulator runs in double so that float steps do not drift against the frame clock.
    time.fixedAccumulator += time.deltaTime;
    const double step = time.fixedDeltaTime;
    // The remainder carries over: with a 0.02 step, a 0.05 frame runs two steps and leaves 0.01.
    // The tolerance lets a sum that rounding left just short, such as 0.01999995, still count as a
    // full step.
    while (time.fixedAccumulator + 1e-7 >= step) {
        time.fixedAccumulator -= step;
        time.fixedTime += step;
        // While this is set, DeltaTime and GameTime answer with the fixed step's values.
        time.inFixedStep = true;
        Dispatch(&Component::FixedUpdate);
        time.inFixedStep = false;
    }
}

void World::RunPendingStarts() {
    for (int pass = 0; pass < MaxStartPasses; ++pass) {
        MergeAddedComponents();
        bool startedAny = false;
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i];
            // A component that was never enabled keeps its Start until it is. The flag is set
            // before the call, so Start can't run twice.
            if (component->started || !component->enableDelivered || component->destroyed) continue;
            component->started = true;
            startedAny = true;
            RunGuarded([component] { component->Start(); });
        }
        // Another pass is worth it only when a Start added components; whatever remains after the
        // last pass waits for the next frame.
        if (!startedAny || addedComponents.empty()) return;
    }
}

void World::Dispatch(void (Component::*callback)()) {
    // Components added during the pass wait in addedComponents, so this list does not change under us.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i];
        if (component->ReceivesFrameCallbacks()) RunGuarded([component, callback] { (component->*callback)(); });
    }
}

void World::MergeAddedComponents() {
    for (Component* added : addedComponents) {
        if (added->destroyed) continue;
        // Keeps the list sorted without a full sort: into orders -5, 0, 10 a new 0 goes after the
        // old 0. The search relies on the orders of listed components staying unchanged.
        components.insert(std::upper_bound(components.begin(), components.end(), added, RunsBefore), added);
    }
    addedComponents.clear();
}

void World::OnComponentAttached(Component& component) {
    component.sequence = nextSequence++;
    addedComponents.push_back(&component);
    if (IsBuilding()) {
        builtComponents.push_back(&component);
        return;
    }
    if (!component.gameObject->activeInHierarchy) return;
    Awaken(component);
    // Checked again because Awake may have disabled the component, deactivated its object, or
    // already caused OnEnable by toggling the object.
    if (component.enabled && component.gameObject->activeInHierarchy && !component.enableDelivered) Enable(component);
}

void World::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    RefreshActiveInHierarchy(object);
    if (IsBuilding()) return;
    // Compares effective states, so switching on an object under an inactive parent delivers
    // nothing yet.
    if (!wasActiveInHierarchy && object.activeInHierarchy) DeliverActivation(object);
    if (wasActiveInHierarchy && !object.activeInHierarchy) DeliverDeactivation(object);
}

void World::OnParentChanged(GameObject& object) {
    RefreshActiveInHierarchy(object);
    if (IsBuilding()) return;
    // The earlier state isn't known here, so both walks run. Each skips objects in the other
    // state, and the delivered flags prevent repeats.
    DeliverDeactivation(object);
    DeliverActivation(object);
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component.enabled == enabled) return;
    component.enabled = enabled;
    // In these cases only the flag is stored; a later activation reads it.
    if (IsBuilding() || !component.awoken || !component.gameObject->activeInHierarchy) return;
    if (enabled) {
        Enable(component);
    } else {
        Disable(component);
    }
}

void World::RefreshActiveInHierarchy(GameObject& object) {
    const Transform* parent = object.transform->Parent();
    // Parents are refreshed before children, so each child reads a current value. Under a parent
    // switched off, a child keeps activeSelf true and comes back with the parent.
    object.activeInHierarchy = object.activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
    for (Transform* child : object.transform->Children()) RefreshActiveInHierarchy(child->GetGameObject());
}

void World::DeliverActivation(GameObject& root) {
    ForEachInTree(root, [this](GameObject& object) {
        // Index loop and repeated checks: an Awake may add components or deactivate objects.
        for (std::size_t i = 1; i < object.components.size(); ++i) {
            Component& component = *object.components[i];
            // Leaves only this object; the walk still visits its children, which are inactive by
            // then too.
            if (!object.activeInHierarchy) return;
            if (component.destroyed) continue;
            if (!component.awoken) Awaken(component);
            if (component.enabled && !component.enableDelivered && object.activeInHierarchy) Enable(component);
        }
    });
}

void World::DeliverDeactivation(GameObject& root) {
    ForEachInTree(root, [this](GameObject& object) {
        if (object.activeInHierarchy) return;
        for (std::size_t i = 1; i < object.components.size(); ++i) {
            Component& component = *object.components[i];
            if (component.enableDelivered) Disable(component);
            // Stopped even if the component was already disabled, since SetEnabled doesn't stop
            // routines.
            routines.StopAll(component);
        }
    });
}

void World::Awaken(Component& component) {
    // Set before the callback, as in Enable and Disable, so a nested activation doesn't deliver it
    // again.
    component.awoken = true;
    RunGuarded([&component] { component.Awake(); });
}

void World::Enable(Component& component) {
    component.enableDelivered = true;
    RunGuarded([&component] { component.OnEnable(); });
}

void World::Disable(Component& component) {
    component.enableDelivered = false;
    RunGuarded([&component] { component.OnDisable(); });
}

void World::EndOfFrame() {
    if (frameRenderer) frameRenderer->EndFrame(*this);
    DestroyPending();
    for (const auto& subsystem : subsystems)
        if (subsystem) subsystem->EndOfFrame();
    // The request is cleared before the builder runs, so a LoadScene call inside it is kept for
    // the next frame's end.
    if (!sceneToLoad.empty()) ReplaceScene(std::exchange(sceneToLoad, {}));
}

void World::DestroyPending() {
    if (destroyQueue.empty() && componentDestroyQueue.empty()) return;
    // OnDestroy may destroy more; keep going until both queues stay empty.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Component*> doomedComponents;
        // Swapped out so that callbacks can queue more without changing the list being walked.
        doomedComponents.swap(componentDestroyQueue);
        for (Component* component : doomedComponents) {
            if (component->destroyed) continue;
            if (component->enableDelivered) Disable(*component);
            routines.StopAll(*component);
            if (component->awoken) RunGuarded([component] { component->OnDestroy(); });
            // Set after OnDestroy, so GetComponent still finds the component during that callback.
            component->destroyed = true;
        }
        std::vector<GameObject*> doomedObjects;
        doomedObjects.swap(destroyQueue);
        for (GameObject* object : doomedObjects) DestroyNow(*object);
    }
    FreeDestroyed();
}

// Two walks, so every OnDisable in the tree comes before the first OnDestroy, while the whole tree
// is still intact.
void World::DestroyNow(GameObject& object) {
    ForEachInTree(object, [this](GameObject& o) {
        o.pendingDestroy = true;
        for (std::size_t i = 1; i < o.components.size(); ++i)
            if (o.components[i]->enableDelivered) Disable(*o.components[i]);
    });
    ForEachInTree(object, [this](GameObject& o) {
        for (std::size_t i = 1; i < o.components.size(); ++i) {
            Component& component = *o.components[i];
            if (component.destroyed) continue;
            routines.StopAll(component);
            if (component.awoken) RunGuarded([&component] { component.OnDestroy(); });
            component.destroyed = true;
        }
        o.transform->destroyed = true;
    });
    // A surviving parent would otherwise keep a pointer to the freed transform.
    object.transform->DetachFromParent();
}

void World::FreeDestroyed() {
    const auto isDestroyed = [](const Component* c) { return c->destroyed; };
    // The pointer lists go first, because the test reads the components and they must still exist.
    std::erase_if(components, isDestroyed);
    std::erase_if(addedComponents, isDestroyed);
    std::erase_if(builtComponents, isDestroyed);
    // Objects that lose single components keep living; everything of a destroyed object goes with it.
    for (const auto& object : objects) {
        if (object->transform->destroyed) continue;
        std::erase_if(object->components, [](const auto& c) { return c->destroyed; });
    }
    std::erase_if(objects, [](const auto& object) { return object->transform->destroyed; });
}

void World::ReplaceScene(const std::string& name) {
    const auto found = scenes.find(name);
    if (found == scenes.end()) {
        Log::Error("Scene '" + name + "' is not registered.");
        return;
    }
    // Destroy only queues, so no callback can change the object list during this loop. Just the
    // root's flag counts; children share its fate.
    for (const auto& object : objects)
        if (!object->transform->Parent() && !object->survivesSceneLoad) Destroy(*object);
    DestroyPending();

    activeScene = name;
    activeSceneLoadFrame = time.FrameCount();
    builtComponents.clear();
    // While this is raised, attached components gather in builtComponents instead of waking.
    ++buildDepth;
    RunGuarded([&] { found->second(*this); });
    --buildDepth;

    std::vector<Component*> toActivate;
    toActivate.swap(builtComponents);
    // Wakes the scene in execution order, not by hierarchy. Each component gets Awake and OnEnable
    // together: one at -10 has had both before one at 0 gets Awake.
    std::stable_sort(toActivate.begin(), toActivate.end(), RunsBefore);
    for (Component* component : toActivate) {
        GameObject& object = *component->gameObject;
        if (component->destroyed || !object.activeInHierarchy) continue;
        if (!component->awoken) Awaken(*component);
        if (component->enabled && !component->enableDelivered && object.activeInHierarchy) Enable(*component);
    }
}

}  // namespace engine
