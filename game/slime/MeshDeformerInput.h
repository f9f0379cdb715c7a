#pragma once

#include <utility>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "game/slime/MeshDeformer.h"

// Turns fingers into pushes on the slime: each frame, every finger that is down and not over the user
// interface (or over it only where the slime shows through) casts a ray from the camera, and where it hits, the
// deformer gets a push along the finger's movement since its previous frame. Only touches are read, never the mouse. A
// touch's pressure scales its push: the nominal pressure (what a device without pressure reports) pushes as the slime's
// data says, a firmer touch harder and wider, a lighter one less. Each finger also touches the deformer's body, and one
// that pulls it keeps doing so off the slime's outline.
class MeshDeformerInput : public engine::Component {
public:
    MeshDeformer* meshDeformer = nullptr;
    // How far the push point sits in front of the hit point, along the back direction (0, 0, -1).
    float forceOffset = 0.1f;
    engine::Camera* targetCamera = nullptr;
    // Without one, no touch counts as over the user interface.
    engine::EventSystem* eventSystem = nullptr;
    // Parts of the user interface the slime is squished through when they are the topmost under a finger: the
    // shade of a popup that leaves the slime in view, so it can be squished while the popup is used.
    std::vector<const engine::Graphic*> squishableThrough;
    // Change of the push's force, and of its radius, per unit of pressure away from the nominal one.
    float pressureForceGain = 1.2f;
    float pressureRadiusGain = 0.6f;

    // The hit point's movement since the finger's previous recognized frame, once per finger per frame.
    engine::CallbackList<void(engine::Vector3)> OnInput;
    // Every recognized finger once per frame: its id, the push point and its movement since its previous frame.
    engine::CallbackList<void(int, engine::Vector3, engine::Vector3)> OnFingerPush;
    // The finger id of every touch that ends.
    engine::CallbackList<void(int)> OnInputEnd;
    // Always 0, once per frame for every touch over the user interface.
    engine::CallbackList<void(int)> OnInputNotRecognized;

    // The push direction of the last recognized movement of any finger.
    engine::Vector3 CurrentInput() const { return currentInput; }

protected:
    void Awake() override;
    void Update() override;

private:
    void HandleInput(engine::Vector3 hit, const engine::Touch& touch);
    void FollowPull(const engine::Ray& ray, const engine::Touch& touch);
    PushScale ScaleFor(float pressure) const;
    bool IsOverTheInterface(const engine::Touch& touch) const;
    engine::Vector3* TrackedPosition(int fingerId);

    // Finger id to the push point of its last recognized frame; a few entries, kept flat so that tracking a
    // new finger does not allocate.
    std::vector<std::pair<int, engine::Vector3>> touchedPositions;
    engine::Vector3 currentInput;
};
