/*
 * Checks ray casts against box, sphere and mesh colliders, each time through the physics service
 * of a small test world. A test first builds its objects inside the Load callback, keeping
 * pointers to what it needs, and then casts rays and compares the hit's collider, distance, point
 * or normal with values worked out by hand. The mesh tests share one scaled slime and also hold
 * its collider to a plain loop over the triangles of the same rest mesh.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/TestWorld.h"

#include "tests/support/VectorExpectations.h"

namespace {

using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// The call inside is fully qualified because an unqualified one would find this function again and
// recurse without end.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    squish::testing::ExpectNear(actual, expected, tolerance);
}

class PhysicsTest : public ::testing::Test {
protected:
    engine::Physics& Physics() { return test.World().Get<engine::Physics>(); }
    squish::testing::TestWorld test;
};

TEST_F(PhysicsTest, TheNearestColliderAlongTheRayWins) {
    engine::BoxCollider* box = nullptr;
    engine::SphereCollider* sphere = nullptr;
    test.Load([&](engine::World& world) {
        // The farther box is created first, so a cast that simply returned the first collider made
        // would fail here.
        engine::GameObject& far = world.CreateGameObject("box");
        far.GetTransform().SetLocalPosition({0, 0, 10});
        box = &far.AddComponent<engine::BoxCollider>();
        engine::GameObject& near = world.CreateGameObject("sphere");
        near.GetTransform().SetLocalPosition({0, 0, 5});
        sphere = &near.AddComponent<engine::SphereCollider>();
    });
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, sphere);
    // The sphere's centre is at z = 5 and its near side half a unit closer, hence 4.5.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    ExpectNear(hit.normal, {0, 0, -1});

    // With the sphere inactive the same ray must go on to the box, whose near face is at 10 - 0.5
    // = 9.5. That is also why a limit of 9 finds nothing.
    sphere->GetGameObject().SetActive(false);
    ASSERT_TRUE(Physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, box);
    ExpectNear(hit.point, {0, 0, 9.5f});
    EXPECT_FALSE(Physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 9.0f)) << "beyond the longest distance";
    EXPECT_FALSE(Physics().Raycast(Ray{{0, 0, 10}, {0, 0, 1}}, hit)) << "a ray from inside the box";
    EXPECT_FALSE(Physics().Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit)) << "looking away";
}

TEST_F(PhysicsTest, ShapesFollowTheirObjectsTransform) {
    test.Load([&](engine::World& world) {
        engine::GameObject& object = world.CreateGameObject("box");
        object.GetTransform().SetLocalPosition({3, 0, 0});
        object.GetTransform().SetLocalEulerAngles({0, 45, 0});
        object.GetTransform().SetLocalScale({2, 1, 1});
        object.AddComponent<engine::BoxCollider>();
    });
    RaycastHit hit;
    // The box's local +x face, turned 45 degrees about y and two units deep, seen from straight along its normal.
    const Vector3 normal = engine::Quaternion::Euler(0, 45, 0) * Vector3::Right();
    ASSERT_TRUE(Physics().Raycast(Ray{Vector3{3, 0, 0} + normal * 5.0f, -normal}, hit));
    // The ray starts 5 from the centre, and the x scale of 2 puts the face 1 from it, leaving 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    ExpectNear(hit.normal, normal);
}

class MeshColliderTest : public PhysicsTest {
protected:
    void SetUp() override {
        restMesh =
            std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build({.columns = 24, .rows = 16, .depth = 0.5f}));
        test.Load([&](engine::World& world) {
            slime = &world.CreateGameObject("slime");
            slime->GetTransform().SetLocalPosition({0, 1, 2});
            slime->GetTransform().SetLocalScale({3, 3, 3});
            slime->AddComponent<engine::MeshFilter>().SetSharedMesh(restMesh);
            collider = &slime->AddComponent<engine::MeshCollider>();
        });
    }
    // Every triangle tested, for comparison with the collider's tree.
    bool BruteForce(const Ray& ray, float& nearest) const {
        // The ray goes into mesh space and its direction is not normalized again there. A point at
        // origin + t * direction keeps its t under the transform, so distances found locally hold
        // in the world despite the scale of 3.
        const auto toLocal = slime->GetTransform().WorldToLocalMatrix();
        const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin), d = toLocal.MultiplyVector(ray.direction);
        const auto p = restMesh->Vertices();
        const auto t = restMesh->Triangles();
        bool found = false;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = p[static_cast<std::size_t>(t[i])], e1 = p[static_cast<std::size_t>(t[i + 1])] - a,
                          e2 = p[static_cast<std::size_t>(t[i + 2])] - a;
            const Vector3 q = Vector3::Cross(d, e2);
            // Either sign of det is accepted, so a triangle counts from both sides. Zero means the
            // ray runs parallel to the triangle or the triangle has no area, and dividing by it
            // would spoil u and v.
            const float det = Vector3::Dot(e1, q);
            if (det == 0) continue;
            const Vector3 s = o - a;
            const float u = Vector3::Dot(s, q) / det;
            const Vector3 r = Vector3::Cross(s, e1);
            const float v = Vector3::Dot(d, r) / det;
            const float distance = Vector3::Dot(e2, r) / det;
            // u and v are the weights of the two edges, so the point lies inside when neither is
            // negative and their sum is at most 1. The caller's nearest is read only once
            // something was found, and a miss leaves it untouched.
            if (u < 0 || v < 0 || u + v > 1 || distance < 0 || (found && distance >= nearest)) continue;
            nearest = distance;
            found = true;
        }
        return found;
    }
    std::shared_ptr<engine::Mesh> restMesh;
    engine::GameObject* slime = nullptr;
    engine::MeshCollider* collider = nullptr;
};

TEST_F(MeshColliderTest, AgreesWithTestingEveryTriangle) {
    // A fixed seed repeats the same rays on every run with the same standard library, so the ray
    // number in a failure can be looked up again.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Axis-parallel rays too, whose direction has zero components.
        const Vector3 target{spread(random), 1.0f + spread(random), 2.0f};
        const Ray ray = i % 3 == 0 ? Ray{target + Vector3{0, 0, -10}, {0, 0, 1}}
                                   : Ray{{spread(random), spread(random), -8.0f}, target - Vector3{0, 0, -8}};
        RaycastHit hit;
        float expected = 0;
        const bool expectHit = BruteForce(ray, expected);
        ASSERT_EQ(Physics().Raycast(ray, hit), expectHit) << "ray " << i;
        if (!expectHit) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, expected, 1e-4f) << "ray " << i;
        EXPECT_EQ(hit.collider, collider);
        EXPECT_NEAR(hit.normal.Magnitude(), 1.0f, 1e-4f);
    }
    // Without this, a slime that nearly every ray missed would let both sides agree on misses and
    // prove little.
    EXPECT_GT(hits, 100) << "the rays should mostly land on the slime";
}

TEST_F(MeshColliderTest, StaysOnTheRestShapeWhileTheDrawnMeshIsEdited) {
    const Ray ray{{0, 1, -10}, {0, 0, 1}};
    RaycastHit before;
    ASSERT_TRUE(Physics().Raycast(ray, before));
    // The dome is round on top, so between the grid's middle vertices it sits a hair under its highest point.
    EXPECT_NEAR(before.point.z, 2.0f - 3 * 0.5f, 1e-3f) << "the top of the bulge, scaled";
    ExpectNear(before.normal, {0, 0, -1}, 1e-3f);
    // Shifts the drawn vertices by 0.3 locally, 0.9 in the world, along the ray. A collider that
    // followed them would report a clearly longer distance.
    for (Vector3& p : slime->GetComponent<engine::MeshFilter>()->GetMesh().VerticesForWriting()) p.z += 0.3f;
    RaycastHit after;
    ASSERT_TRUE(Physics().Raycast(ray, after));
    // Compared exactly, since the same ray against an unchanged shape repeats the same arithmetic.
    EXPECT_EQ(after.distance, before.distance);
}

}  // namespace
