#pragma once

#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale relative to the parent. Every object has exactly one, as its first component.
class Transform : public Component {
public:
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 value) { localPosition = value; }
    void SetLocalRotation(Quaternion value) { localRotation = value.Normalized(); }
    void SetLocalScale(Vector3 value) { localScale = value; }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 LossyScale() const;

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition, localRotation, localScale); }
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }
    // Directions are rotated only; vectors also take the scale.
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }
    Vector3 InverseTransformVector(Vector3 world) const { return WorldToLocalMatrix().MultiplyVector(world); }

    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    // Turns the forward axis towards the target point, with `worldUp` as the up hint.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());

    Transform* Parent() const { return parent; }
    // With worldPositionStays the object keeps its world pose; otherwise its local values stay as they are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;

    // A fresh transform of the same kind with the same local values, for copies of an object.
    virtual std::unique_ptr<Transform> CloneLocal() const;

protected:
    void CopyLocalTo(Transform& target) const;

private:
    friend class World;
    void DetachFromParent();

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace engine
