#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Subsystem.h"

namespace engine {

// Looks along its object's forward (z) axis and maps the world onto the whole screen. Screen points are pixels
// with the origin at the bottom left; their z is the distance in front of the camera in world units.
class Camera : public Component {
public:
    bool orthographic = false;
    // Vertical, in degrees (perspective).
    float fieldOfView = 60.0f;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Slides the picture across the screen without turning the camera, as a tilt-shift lens does: in halves of the
    // view's width and height, so (1, 0) puts what the camera looks straight at on the right edge. A subject framed
    // off the middle this way is still seen head on.
    Vector2 lensShift;
    // The cameras marked main compete for Cameras::Main, first enabled first.
    bool isMain = true;

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to view space, the view looking down its negative z axis as OpenGL expects.
    Matrix4x4 WorldToCameraMatrix() const;
    // View to OpenGL clip space.
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // From the near plane through the screen point (its z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The enabled cameras of a world, in the order they were enabled.
class Cameras : public Subsystem {
public:
    const std::vector<Camera*>& All() const { return cameras; }
    // The first enabled camera marked main, or none.
    Camera* Main() const;

private:
    friend class Camera;
    std::vector<Camera*> cameras;
};

}  // namespace engine
