/*
 * Converts between world space and screen pixels, and keeps each world's list of enabled cameras.
 * WorldToScreenPoint chains the view matrix, the projection and the divide by w, while
 * ScreenPointToRay undoes the same steps by hand without inverting a matrix. A change to the
 * projection or lens shift therefore has to be made in both. Matrices are rebuilt from the
 * transform, fields and screen size on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

int Camera::PixelWidth() const { return GetWorld().GetScreen().Width(); }

int Camera::PixelHeight() const { return GetWorld().GetScreen().Height(); }

float Camera::Aspect() const {
    const int height = PixelHeight();
    return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // The object's scale does not stretch the view.
    const Transform& transform = GetTransform();
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
    // The inverse leaves points ahead at positive z; the flip makes a point 5 units ahead -5.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    Matrix4x4 projection = orthographic
                               ? Matrix4x4::Ortho(-orthographicSize * aspect, orthographicSize * aspect,
                                                  -orthographicSize, orthographicSize, nearClipPlane, farClipPlane)
                               : Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
    // The shift is added after the divide by w, so it goes in as that much of the w row.
    for (int column = 0; column < 4; ++column) {
        projection.At(0, column) += lensShift.x * projection.At(3, column);
        projection.At(1, column) += lensShift.y * projection.At(3, column);
    }
    return projection;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4{view, 1.0f};
    // A perspective point level with the camera has w 0, which must not divide. Behind the camera
    // w is negative and mirrors x and y, so check that the returned z is positive.
    const float w = clip.w != 0.0f ? clip.w : Mathf::Epsilon;
    return {(clip.x / w + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (clip.y / w + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), -view.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const int width = std::max(PixelWidth(), 1), height = std::max(PixelHeight(), 1);
    // Pixel 600 of 800 becomes 0.5, then the shift comes off.
    const float ndcX = 2.0f * screen.x / static_cast<float>(width) - 1.0f - lensShift.x;
    const float ndcY = 2.0f * screen.y / static_cast<float>(height) - 1.0f - lensShift.y;
    const Transform& transform = GetTransform();
    const Quaternion rotation = transform.Rotation();
    if (orthographic) {
        // Orthographic rays are parallel: the pixel moves the origin, not the direction.
        const Vector3 offset{ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, nearClipPlane};
        return Ray{transform.Position() + rotation * offset, transform.Forward()};
    }
    const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Its depth is 1, so scaling by nearClipPlane lands on the near plane.
    const Vector3 through{ndcX * halfHeight * Aspect(), ndcY * halfHeight, 1.0f};
    return Ray{transform.Position() + rotation * (through * nearClipPlane), rotation * through};
}

void Camera::OnEnable() { GetWorld().Get<Cameras>().cameras.push_back(this); }

// Erasing keeps the others' order, which Main relies on.
void Camera::OnDisable() { std::erase(GetWorld().Get<Cameras>().cameras, this); }

Camera* Cameras::Main() const {
    const auto found = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return c->isMain; });
    return found != cameras.end() ? *found : nullptr;
}

}  // namespace engine
