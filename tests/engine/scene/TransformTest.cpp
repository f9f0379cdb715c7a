/*
 * Checks how a child's world pose follows from its parent's, how world values are turned back into
 * local ones, and what changes of parent do to both. Most cases share a moved, turned and scaled
 * parent, so an error in the order of scale, rotation and translation shows up in the numbers.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "tests/support/VectorExpectations.h"

namespace {

// Supplies the default tolerance, which absorbs the rounding of quaternion arithmetic.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    squish::testing::ExpectNear(actual, expected, tolerance);
}

// Each test gets a fresh world; the pointers refer to transforms of objects created in it.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = &world.CreateGameObject("parent").GetTransform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale({2, 2, 2});
        child = &world.CreateGameObject("child", parent).GetTransform();
        child->SetLocalPosition({0, 0, 1});
    }
    engine::World world;
    engine::Transform* parent = nullptr;
    engine::Transform* child = nullptr;
};

TEST_F(TransformTest, WorldPositionComposesParentScaleRotationAndTranslation) {
    // Local (0,0,1) scaled by 2 is (0,0,2); a quarter turn about y takes +z to +x; then the parent's offset.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
}

TEST_F(TransformTest, PointsDirectionsAndVectorsRoundTrip) {
    const engine::Vector3 samples[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (const engine::Vector3 p : samples) {
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p);
        ExpectNear(child->InverseTransformDirection(child->TransformDirection(p)), p);
        ExpectNear(child->InverseTransformVector(child->TransformVector(p)), p);
    }
    // A direction is only turned, so its length stays 1; a vector also takes the inherited scale
    // of 2.
    ExpectNear(child->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(child->TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, SettingWorldPoseGoesThroughTheParent) {
    child->SetPosition({10, 5, 0});
    // Taking off the parent's offset leaves (0,5,0), the turn about y does not affect it, and
    // dividing by 2 gives 2.5.
    ExpectNear(child->LocalPosition(), {0, 2.5f, 0});
    child->SetRotation(engine::Quaternion::Identity());
    ExpectNear(child->Forward(), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    auto& other = world.CreateGameObject("other").GetTransform();
    other.SetLocalPosition({0, -3, 0});
    const engine::Vector3 before = child->Position();
    child->SetParent(&other);
    ExpectNear(child->Position(), before);
    // The new parent has no scale of its own, so the child must take over the factor of 2 to look
    // the same.
    ExpectNear(child->LossyScale(), {2, 2, 2});
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(other.GetChild(0), child);

    // With false the local values stay and the world pose moves: local (12,3,0), left by the first
    // move, now lands at (10,6,-24).
    child->SetParent(parent, false);
    ExpectNear(child->Position(), parent->TransformPoint(child->LocalPosition()));
}

TEST_F(TransformTest, ReparentingUnderADescendantIsRefused) {
    // Accepting this would close a loop in the hierarchy, so both links must stay as they were.
    parent->SetParent(child);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), parent);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& looker = world.CreateGameObject("looker").GetTransform();
    looker.SetPosition({1, 1, 1});
    looker.LookAt({1, 1, 11});
    ExpectNear(looker.Forward(), {0, 0, 1});
    looker.LookAt({4, 5, 1});
    // The offset to the target is (3,4,0), of length 5, hence (0.6,0.8,0).
    ExpectNear(looker.Forward(), {0.6f, 0.8f, 0});
}

}  // namespace
