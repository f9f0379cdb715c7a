#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MainThreadQueue.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Subsystem.h"
#include "engine/scene/Time.h"

namespace engine {

// Builds a scene: creates objects, adds components and sets their fields and references. Lifecycle
// callbacks run only after the builder returns.
using SceneBuilder = std::function<void(World&)>;

// Owns every scene object and runs the frame loop.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Objects.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Objects whose transform is a subclass (the user interface's rectangle transform).
    template <typename TTransform>
    GameObject& CreateGameObjectWith(std::string name, Transform* parent = nullptr) {
        return Create(std::move(name), std::make_unique<TTransform>(), parent);
    }
    // Creates an object and builds it with the blueprint, which it keeps so that it can be copied.
    GameObject& CreateFromBlueprint(std::string name, Blueprint blueprint, Transform* parent = nullptr);
    template <typename TTransform>
    GameObject& CreateFromBlueprintWith(std::string name, Blueprint blueprint, Transform* parent = nullptr) {
        GameObject& object = CreateGameObjectWith<TTransform>(std::move(name), parent);
        Build(object, std::move(blueprint), true);
        return object;
    }
    // A copy of an object made from a blueprint: same name, local transform and active flag; its components
    // are awoken after the blueprint has set them up.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Deferred to the end of the frame, children included.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    GameObject* Find(const std::string& name) const;
    // The first component of the type on any object, active or not, in creation order of the objects.
    template <typename T>
    T* FindObjectOfType() const {
        for (const auto& object : objects)
            if (T* found = object->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes.count(name) > 0; }
    // Replaces the current scene at the end of the frame, keeping objects that survive scene loads.
    void LoadScene(const std::string& name);
    // Replaces the current scene now; for start-up and tests, outside the frame loop.
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene; }
    // The frame at whose end the active scene was loaded: it has run a frame of its own once the frame count is
    // past this.
    int ActiveSceneLoadFrame() const { return activeSceneLoadFrame; }

    // Execution order per component type, lower first; set it before components of the type are added.
    template <typename T>
    void SetExecutionOrder(int order) {
        executionOrders[typeid(T)] = order;
    }
    int ExecutionOrderOf(std::type_index type) const;

    // One frame of the loop, given the unscaled time since the last one.
    void RunFrame(float unscaledDeltaTime);

    // Frames on demand. Whatever changes with time alone (an animation playing, particles in flight, springs
    // still moving) asks for the next frame in every frame it runs. A windowed loop may stop and wait for input
    // when, after a frame, nothing asked, no touch or key is current or queued, no routine waits for a frame,
    // nothing is posted to the main thread and no component or scene waits to start.
    void RequestFrame() { frameRequested = true; }
    // The game time by which the next frame should run: now when one is wanted at once, the earliest timed
    // routine's resume time otherwise, nothing when only input or posted work can bring a change.
    std::optional<double> NextFrameDue() const;
    // Time the loop spent waiting with nothing to do: game time moves on by it without a frame, so timed
    // routines come due as they would have with frames running.
    void PassIdleTime(float unscaledSeconds);

    // Ending the run: the loop that drives the world stops after the current frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Input& GetInput() { return input; }
    Screen& GetScreen() { return screen; }
    const Screen& GetScreen() const { return screen; }
    MainThreadQueue& GetMainThreadQueue() { return mainThreadQueue; }
    RoutineScheduler& GetRoutines() { return routines; }
    void SetRenderer(FrameRenderer* renderer) { frameRenderer = renderer; }

    // The world's instance of a subsystem, created on first use (from a World& when it takes one).
    template <typename T>
    T& Get() {
        const std::size_t id = Subsystem::IdOf<T>();
        if (id >= subsystems.size()) subsystems.resize(id + 1);
        if (!subsystems[id]) {
            if constexpr (std::is_constructible_v<T, World&>) {
                subsystems[id] = std::make_unique<T>(*this);
            } else {
                subsystems[id] = std::make_unique<T>();
            }
        }
        return static_cast<T&>(*subsystems[id]);
    }

    bool IsBuilding() const { return buildDepth > 0; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    static bool RunsBefore(const Component* a, const Component* b);
    GameObject& Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void Build(GameObject& object, Blueprint blueprint, bool active);
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnParentChanged(GameObject& object);
    void SetEnabled(Component& component, bool enabled);

    static void RefreshActiveInHierarchy(GameObject& object);
    void DeliverActivation(GameObject& root);
    void DeliverDeactivation(GameObject& root);
    void Awaken(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);

    void MergeAddedComponents();
    void RunFixedSteps();
    void RunPendingStarts();
    void Dispatch(void (Component::*callback)());
    void EndOfFrame();
    void DestroyPending();
    void DestroyNow(GameObject& object);
    void FreeDestroyed();
    void ReplaceScene(const std::string& name);

    Time time;
    Input input;
    Screen screen;
    MainThreadQueue mainThreadQueue;
    RoutineScheduler routines;
    FrameRenderer* frameRenderer = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects;
    // Every live component in execution order (order, then creation), and those added since the last merge.
    std::vector<Component*> components;
    std::vector<Component*> addedComponents;
    std::vector<Component*> builtComponents;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    std::unordered_map<std::type_index, int> executionOrders;
    std::unordered_map<std::string, SceneBuilder> scenes;
    std::string activeScene;
    int activeSceneLoadFrame = 0;
    std::string sceneToLoad;
    std::uint64_t nextSequence = 0;
    int buildDepth = 0;
    bool quitRequested = false;
    bool frameRequested = false;
};

}  // namespace engine
