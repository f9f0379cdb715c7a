/*
 * Derives world poses from the local values by walking up the parent chain on each call. Nothing
 * is cached, so a setter writes only local fields and descendants follow at their next read.
 * SetParent changes the links on both sides and then tells the world, which updates the active
 * state of the subtree.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = LocalMatrix();
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) { localPosition = parent ? parent->InverseTransformPoint(world) : world; }

Quaternion Transform::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation = (parent ? Quaternion::Inverse(parent->Rotation()) * world : world).Normalized();
}

// Multiplies axis by axis and ignores rotation between levels, so it is approximate below a
// rotated, unevenly scaled parent.
Vector3 Transform::LossyScale() const { return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale; }

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        // A turn on the right acts about the object's own axes; on the left, as below, about the
        // world's.
        localRotation = (localRotation * turn).Normalized();
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 forward = target - Position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (forward.SqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose depends on the old parent, so it must be read before detaching.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent scale keeps the
        // world value instead of dividing.
        const auto safeDivide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                      safeDivide(worldScale.z, parentScale.z)};
    }
    GetWorld().OnParentChanged(GetGameObject());
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    const auto& siblings = parent->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

std::unique_ptr<Transform> Transform::CloneLocal() const {
    auto copy = std::make_unique<Transform>();
    CopyLocalTo(*copy);
    return copy;
}

void Transform::CopyLocalTo(Transform& target) const {
    target.localPosition = localPosition;
    target.localRotation = localRotation;
    target.localScale = localScale;
}

void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

}  // namespace engine
