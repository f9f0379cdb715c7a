/*
 * Checks that a camera's world-to-screen and screen-to-ray mappings agree, and how the main camera
 * is picked. The fixture loads a world holding one tilted, off-origin camera on an 800 by 1200
 * screen, and its tests run once per projection. The last test builds its own world with several
 * cameras and switches them off in turn.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Camera;
using engine::Vector3;

class CameraTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        test.World().GetScreen().SetSize(800, 1200);
        test.Load([this](engine::World& world) {
            engine::GameObject& object = world.CreateGameObject("camera");
            object.GetTransform().SetLocalPosition({1, 2, -10});
            object.GetTransform().SetLocalEulerAngles({10, -20, 0});
            camera = &object.AddComponent<Camera>();
            camera->orthographic = GetParam();
        });
    }
    squish::testing::TestWorld test;
    Camera* camera = nullptr;
};

TEST_P(CameraTest, TheRayThroughAPointsScreenPositionPassesThroughIt) {
    // A zero and an off-centre shift both have to survive the round trip.
    for (const engine::Vector2 shift : {engine::Vector2{}, engine::Vector2{0.4f, -0.3f}}) {
        camera->lensShift = shift;
        for (const Vector3 world : {Vector3{0, 0, 0}, Vector3{-3, 4, 5}, Vector3{2, -1, 20}}) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            const engine::Ray ray = camera->ScreenPointToRay(screen);
            // The projection onto the ray gives the ray's nearest point to the world point, which
            // holds only for a direction of unit length.
            const float along = Vector3::Dot(world - ray.origin, ray.direction);
            EXPECT_LT(Vector3::Distance(ray.GetPoint(along), world), 1e-3f);
            // Depth in screen.z is measured along forward from the camera's position, not from the
            // near plane where the ray starts.
            EXPECT_NEAR(screen.z,
                        Vector3::Dot(world - camera->GetTransform().Position(), camera->GetTransform().Forward()),
                        1e-3f);
        }
    }
}

// A shifted lens moves what is straight ahead across the screen; the view keeps its direction.
TEST_P(CameraTest, ALensShiftSlidesThePictureByHalvesOfTheView) {
    camera->lensShift = {0.5f, -0.25f};
    const Vector3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 7.0f;
    const Vector3 screen = camera->WorldToScreenPoint(ahead);
    // A shift of 1 is half the view, so 0.5 moves the centre from 0.5 to 0.75 of the width (600),
    // and -0.25 moves it to 0.375 of the height (450).
    EXPECT_NEAR(screen.x, 800.0f * 0.75f, 1e-2f);
    EXPECT_NEAR(screen.y, 1200.0f * 0.375f, 1e-2f);
    EXPECT_LT(Vector3::Distance(camera->ScreenPointToRay(screen).direction, camera->GetTransform().Forward()), 1e-5f);
}

TEST_P(CameraTest, TheScreenCentreLooksAlongForwardFromTheNearPlane) {
    const engine::Ray ray = camera->ScreenPointToRay({400, 600, 0});
    const Vector3 forward = camera->GetTransform().Forward();
    EXPECT_LT(Vector3::Distance(ray.direction, forward), 1e-5f);
    // The origin lies on the near plane in both projections, not at the camera itself.
    EXPECT_LT(Vector3::Distance(ray.origin, camera->GetTransform().Position() + forward * camera->nearClipPlane),
              1e-4f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 800.0f / 1200.0f);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Orthographic" : "Perspective"; });

TEST(Cameras, MainIsTheFirstEnabledCameraMarkedMain) {
    squish::testing::TestWorld test;
    Camera *overlay = nullptr, *first = nullptr, *second = nullptr;
    test.Load([&](engine::World& world) {
        overlay = &world.CreateGameObject("overlay").AddComponent<Camera>();
        // Created first but not marked, so creation order alone must not make it main; the other
        // two keep the default mark.
        overlay->isMain = false;
        first = &world.CreateGameObject("first").AddComponent<Camera>();
        second = &world.CreateGameObject("second").AddComponent<Camera>();
    });
    auto& cameras = test.World().Get<engine::Cameras>();
    EXPECT_EQ(cameras.Main(), first);
    // Deactivating the object and disabling the component each take a camera out of the choice.
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(cameras.Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(cameras.Main(), nullptr);
    // Only the overlay is still enabled, so the list leaves out the two switched off.
    EXPECT_EQ(cameras.All().size(), 1u);
}

}  // namespace
