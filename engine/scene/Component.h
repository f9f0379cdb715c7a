#pragma once

#include <cstdint>

#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Time;
class Transform;
class World;

// Behaviour attached to a scene object. The world calls the lifecycle callbacks:
// Awake when the object first becomes active, OnEnable/OnDisable as the component becomes active and
// enabled or stops being so, Start before its first frame, then Update, FixedUpdate, LateUpdate and OnGUI
// every frame, and OnDestroy when it goes.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const Time& GetTime() const;

    template <typename T>
    T* GetComponent() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    int ExecutionOrder() const { return executionOrder; }

    // Runs the routine's first step now; the frame loop resumes it from then on. The routine belongs to this
    // component and ends when the component is destroyed or its object deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    bool ReceivesFrameCallbacks() const;

    GameObject* gameObject = nullptr;
    std::uint64_t sequence = 0;
    int executionOrder = 0;
    bool enabled = true;
    bool awoken = false;
    bool enableDelivered = false;
    bool started = false;
    bool destroyed = false;
};

}  // namespace engine
