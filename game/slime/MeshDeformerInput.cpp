/*
 * Turns the frame's touches into pushes and contacts on a MeshDeformer. Update sorts each touch:
 * an ended one lets go, one over the interface is only reported, and the rest are cast as rays
 * from the camera into the scene. A hit goes to HandleInput, which pushes the mesh along the
 * finger's movement; a miss goes to FollowPull if that finger already pulls the slime. The last
 * push point of each finger, kept in touchedPositions until its touch ends, links one frame to the
 * next.
 */
#include "game/slime/MeshDeformerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/World.h"

using engine::Vector3;

void MeshDeformerInput::Awake() { touchedPositions.reserve(engine::Input::MaxTouches); }

Vector3* MeshDeformerInput::TrackedPosition(int fingerId) {
    const auto found = std::find_if(touchedPositions.begin(), touchedPositions.end(),
                                    [fingerId](const auto& entry) { return entry.first == fingerId; });
    return found != touchedPositions.end() ? &found->second : nullptr;
}

void MeshDeformerInput::Update() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    if (input.TouchCount() == 0) return;
    for (const engine::Touch& touch : input.Touches()) {
        // Tested before the interface, so a finger lifted over a button still lets go of the slime
        // and loses its entry.
        if (touch.phase == engine::TouchPhase::Ended) {
            std::erase_if(touchedPositions, [&touch](const auto& entry) { return entry.first == touch.fingerId; });
            if (meshDeformer) meshDeformer->ReleaseFinger(touch.fingerId);
            OnInputEnd.Invoke(touch.fingerId);
        } else if (IsOverTheInterface(touch)) {
            OnInputNotRecognized.Invoke(0);
        } else {
            if (!targetCamera) throw engine::EngineError("MeshDeformerInput has no targetCamera.");
            engine::RaycastHit hit;
            const engine::Ray ray = targetCamera->ScreenPointToRay({touch.position.x, touch.position.y, 0.0f});
            if (world.Get<engine::Physics>().Raycast(ray, hit)) {
                HandleInput(hit.point, touch);
            } else if (meshDeformer && meshDeformer->IsPulling(touch.fingerId)) {
                FollowPull(ray, touch);
            }
        }
    }
}

bool MeshDeformerInput::IsOverTheInterface(const engine::Touch& touch) const {
    if (!eventSystem || !eventSystem->IsPointerOverGameObject(touch.fingerId)) return false;
    // With no graphics listed, whatever interface lies under the finger blocks it; otherwise a
    // listed topmost graphic lets the touch through.
    if (squishableThrough.empty()) return true;
    const engine::Graphic* topmost = eventSystem->RaycastTopmost(touch.position);
    return std::find(squishableThrough.begin(), squishableThrough.end(), topmost) == squishableThrough.end();
}

PushScale MeshDeformerInput::ScaleFor(float pressure) const {
    // Exactly 1 at the nominal pressure, so a touch without one pushes as it always did.
    const float away = std::clamp(pressure, 0.0f, 1.0f) - engine::Touch::NominalPressure;
    // A gain of 2 at 0.25 above nominal gives 1 + 2 * 0.25 = 1.5. The floors stop a light touch
    // from pulling instead of pushing, and keep the radius above zero.
    return {.force = std::max(1.0f + pressureForceGain * away, 0.0f),
            .radius = std::max(1.0f + pressureRadiusGain * away, 0.05f)};
}

void MeshDeformerInput::HandleInput(Vector3 hit, const engine::Touch& touch) {
    if (!meshDeformer) throw engine::EngineError("MeshDeformerInput has no meshDeformer.");
    const int fingerId = touch.fingerId;
    Vector3* tracked = TrackedPosition(fingerId);
    if (!tracked) {
        // Starting from the bare hit leaves only the offset between the two points, so a positive
        // forceOffset makes the first direction straight back.
        touchedPositions.emplace_back(fingerId, hit);
        tracked = &touchedPositions.back().second;
    }
    const Vector3 previous = *tracked;
    const Vector3 point = hit + Vector3::Back() * forceOffset;
    const Vector3 direction = (point - previous).Normalized();
    *tracked = point;
    currentInput = direction;
    meshDeformer->AddDeformingForce(point, direction, ScaleFor(touch.pressure));
    meshDeformer->TouchFinger(fingerId, hit, touch.pressure);
    OnInput.Invoke(hit - previous);
    OnFingerPush.Invoke(fingerId, point, hit - previous);
}

void MeshDeformerInput::FollowPull(const engine::Ray& ray, const engine::Touch& touch) {
    // A finger pulling the slime out past its outline holds on where its ray crosses the slime's own plane.
    const engine::Transform& slime = meshDeformer->GetTransform();
    const Vector3 normal = slime.TransformDirection(Vector3::Forward());
    const float facing = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero and throw the contact far
    // away.
    if (std::fabs(facing) < 1e-6f) return;
    const float distance = Vector3::Dot(slime.Position() - ray.origin, normal) / facing;
    // A crossing behind the ray's origin is ignored. Only the contact moves here: no push is added
    // and the tracked position stays.
    if (distance > 0.0f) meshDeformer->TouchFinger(touch.fingerId, ray.GetPoint(distance), touch.pressure);
}
