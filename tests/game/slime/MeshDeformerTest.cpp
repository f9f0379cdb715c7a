#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/jobs/JobPool.h"
#include "tests/game/slime/ReferenceMeshDeformer.h"
#include "tests/game/slime/SlimeScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector3;
using squish::testing::SlimeScene;
using squish::testing::TestSlime;

constexpr float Dt = 1.0f / 60.0f;
// 21 x 21 vertices 0.1 local units apart; vertex 220 is the centre, at the origin of a flat mesh.
constexpr std::size_t Centre = 220;

class MeshDeformerTest : public ::testing::Test {
protected:
    void Load(engine::SlimeMeshSettings settings = {.columns = 21, .rows = 21, .depth = 0.0f}) {
        scene = SlimeScene(settings);
        test.Load([this](engine::World& world) { scene.Build(world); });
        test.Step();  // pushes take the frame time, which the first frame sets
    }
    Vector3 Rest(std::size_t i) const { return scene.restMesh->Vertices()[i]; }
    Vector3 Shown(std::size_t i) const { return scene.DrawnMesh().Vertices()[i]; }
    Vector3 Displacement(std::size_t i) const { return Shown(i) - Rest(i); }
    Vector3 World(Vector3 local) const { return scene.slime->GetTransform().TransformPoint(local); }
    // One push at a local point, then one frame step.
    void PushAndStep(Vector3 local, Vector3 direction) {
        scene.deformer->AddDeformingForce(World(local), direction);
        test.Step();
    }
    bool MeshIsAtRest() const {
        for (int i = 0; i < scene.restMesh->VertexCount(); ++i)
            if (Shown(static_cast<std::size_t>(i)) != Rest(static_cast<std::size_t>(i))) return false;
        return true;
    }

    squish::testing::TestWorld test{Dt};
    SlimeScene scene;
};

TEST_F(MeshDeformerTest, AMeshAtRestStaysExactlyAtRest) {
    Load();
    scene.deformer->currentSlime = TestSlime();
    test.Step(120);
    EXPECT_TRUE(MeshIsAtRest());
    EXPECT_EQ(scene.deformer->MaxDisplacement(), 0.0f);
}

// A dent settles, then the slime snaps exactly to rest, stops touching its mesh (nothing to upload) and wakes
// with the next push.
TEST_F(MeshDeformerTest, ASettledSlimeRestsExactlyLeavesItsMeshAloneAndWakesOnAPush) {
    Load({.columns = 21, .rows = 21, .depth = 0.3f});
    scene.deformer->currentSlime = TestSlime();
    EXPECT_TRUE(scene.deformer->IsResting()) << "a new slime is at rest";
    for (int frame = 0; frame < 20; ++frame) PushAndStep({0.1f, 0, 0}, Vector3::Zero());
    ASSERT_FALSE(scene.deformer->IsResting()) << "a held finger keeps it awake";
    int frames = 0;
    while (!scene.deformer->IsResting() && frames++ < 600) {
        test.Step();
        ASSERT_TRUE(scene.deformer->IsResting() || test.World().NextFrameDue()) << "a moving slime wants frames";
    }
    ASSERT_LT(frames, 600) << "it must come to rest";
    EXPECT_GT(frames, 60) << "not before the dent has gone";
    EXPECT_EQ(scene.deformer->MaxDisplacement(), 0.0f);
    EXPECT_TRUE(MeshIsAtRest());
    for (int i = 0; i < scene.restMesh->VertexCount(); ++i)
        ASSERT_EQ(scene.DrawnMesh().Normals()[static_cast<std::size_t>(i)],
                  scene.restMesh->Normals()[static_cast<std::size_t>(i)]);

    const engine::Mesh& drawn = scene.DrawnMesh();
    const std::uint64_t positions = drawn.PositionsVersion(), normals = drawn.NormalsVersion();
    test.Step(30);
    EXPECT_FALSE(test.World().NextFrameDue()) << "a resting one none";
    EXPECT_EQ(drawn.PositionsVersion(), positions);
    EXPECT_EQ(drawn.NormalsVersion(), normals);

    PushAndStep({0.1f, 0, 0}, Vector3::Zero());
    EXPECT_FALSE(scene.deformer->IsResting());
    EXPECT_GT(scene.deformer->MaxDisplacement(), 1e-4f);
    EXPECT_NE(drawn.PositionsVersion(), positions);
}

TEST_F(MeshDeformerTest, RimVerticesNeverMoveWhateverTheyReceive) {
    Load();
    Slime wild = TestSlime(true);
    wild.maxDistanceBetweenVertexes = 10.0f;  // every vertex in reach
    wild.force = 500.0f;
    scene.deformer->currentSlime = wild;
    for (int frame = 0; frame < 30; ++frame) PushAndStep({-1.0f, 0.3f, 0}, Vector3{1, 1, 0}.Normalized());
    ASSERT_GT(scene.deformer->MaxDisplacement(), 0.1f);
    for (std::size_t i = 0; i < 441; ++i) {
        const bool rim = i % 21 == 0 || i % 21 == 20 || i / 21 == 0 || i / 21 == 20;
        if (rim) {
            EXPECT_EQ(Shown(i), Rest(i)) << "rim vertex " << i;
        }
    }
}

TEST_F(MeshDeformerTest, AfterOneImpulseTheVertexReturnsToRest) {
    Load();
    scene.deformer->currentSlime = TestSlime();
    PushAndStep({0, 0, 0}, Vector3::Back());
    ASSERT_GT(Displacement(Centre).Magnitude(), 1e-3f);
    test.StepSeconds(3.0f);
    EXPECT_LT(scene.deformer->MaxDisplacement(), 1e-5f);
}

TEST_F(MeshDeformerTest, ARestingFingerPushesWithTheMinimumSpeedOnEverySide) {
    Load();
    Slime slime = TestSlime();
    slime.damping = 0.0f;  // so one frame shows the bare impulse
    scene.deformer->currentSlime = slime;
    PushAndStep({0, 0, 0}, Vector3::Zero());
    // Neighbours 0.1 local (0.2 world) units left and right: distance factor 0.75, full angle factor, speed 0.25.
    const float impulse = Dt * (0.25f * (1.0f * (0.75f * (1.0f * 30.0f))));
    const float toPosition = Dt / 2.0f;
    const Vector3 left = Displacement(Centre - 1), right = Displacement(Centre + 1);
    EXPECT_NEAR(left.x, -impulse * toPosition, 1e-7f);
    EXPECT_NEAR(right.x, impulse * toPosition, 1e-7f);
    EXPECT_NEAR(left.z, 0.6f * impulse * toPosition, 1e-7f);
    EXPECT_NEAR(right.z, left.z, 1e-9f);

    slime.minSlimeSpeed = 0.0f;
    scene.deformer->currentSlime = slime;
    scene.deformer->ResetVertices();
    PushAndStep({0, 0, 0}, Vector3::Zero());
    EXPECT_TRUE(MeshIsAtRest()) << "a resting finger with no minimum speed pushes nothing";
}

TEST_F(MeshDeformerTest, AMovingFingerPushesOnlyTheSideItMovesTowards) {
    Load();
    Slime slime = TestSlime();
    slime.damping = 0.0f;
    scene.deformer->currentSlime = slime;
    // What a person sees: the side ahead of the finger gives way, whichever axis it moves along.
    struct Case {
        Vector3 direction;
        std::size_t ahead, behind;
    };
    for (const Case c : {Case{{1, 0, 0}, Centre + 1, Centre - 1}, Case{{-1, 0, 0}, Centre - 1, Centre + 1},
                         Case{{0, 1, 0}, Centre + 21, Centre - 21}, Case{{0, -1, 0}, Centre - 21, Centre + 21}}) {
        scene.deformer->ResetVertices();
        PushAndStep({0, 0, 0}, c.direction);
        EXPECT_GT(Displacement(c.ahead).Magnitude(), 1e-4f) << c.direction.x << " " << c.direction.y;
        EXPECT_GT(Vector3::Dot(Displacement(c.ahead), c.direction), 0.0f) << "pushed along the movement";
        EXPECT_LT(Displacement(c.behind).Magnitude(), 1e-9f) << c.direction.x << " " << c.direction.y;
    }
}

TEST_F(MeshDeformerTest, AVertexAtTheTouchPointGetsOnlyTheDepthPush) {
    Load();
    scene.deformer->currentSlime = TestSlime(false);
    PushAndStep({0, 0, 0}, Vector3::Zero());
    const Vector3 moved = Displacement(Centre);
    EXPECT_EQ(moved.x, 0.0f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_GT(moved.z, 0.0f) << "bumpiness 0.6 pushes along +z";
}

TEST_F(MeshDeformerTest, AVertexStretchedByTheRadiusTakesNoMorePushButSpringsBack) {
    Load();
    Slime slime = TestSlime();
    slime.springForce = 0.0f;
    slime.damping = 0.0f;
    slime.maxDistanceBetweenVertexes = 0.2f;
    scene.deformer->currentSlime = slime;
    float previous = 0.0f, step = 0.0f;
    int frames = 0;
    // Without springs or damping a vertex keeps its velocity; pushes raise it only until the stretch reaches R.
    while (Displacement(Centre).Magnitude() < slime.maxDistanceBetweenVertexes && frames++ < 600)
        PushAndStep({0, 0, 0}, Vector3::Zero());
    ASSERT_LT(frames, 600);
    for (int frame = 0; frame < 10; ++frame) {
        previous = Displacement(Centre).z;
        PushAndStep({0, 0, 0}, Vector3::Zero());
        const float now = Displacement(Centre).z - previous;
        if (frame > 0) {
            EXPECT_NEAR(now, step, 1e-7f) << "frame " << frame;
        }
        step = now;
    }
    slime.springForce = 60.0f;
    slime.damping = 5.0f;
    scene.deformer->currentSlime = slime;
    test.StepSeconds(4.0f);
    EXPECT_LT(scene.deformer->MaxDisplacement(), 1e-4f);
}

TEST_F(MeshDeformerTest, ResetShowsTheRestMeshInTheSameFrame) {
    Load({.columns = 21, .rows = 21, .depth = 0.3f});
    scene.deformer->currentSlime = TestSlime(true);
    for (int frame = 0; frame < 10; ++frame) PushAndStep({0.2f, 0.1f, -0.3f}, {0, 1, 0});
    ASSERT_GT(scene.deformer->MaxDisplacement(), 1e-3f);
    scene.deformer->ResetVertices();
    EXPECT_TRUE(MeshIsAtRest());
    for (int i = 0; i < scene.restMesh->VertexCount(); ++i) {
        const Vector3 n = scene.DrawnMesh().Normals()[static_cast<std::size_t>(i)],
                      rest = scene.restMesh->Normals()[static_cast<std::size_t>(i)];
        ASSERT_EQ(n, rest) << "normal " << i;
    }
    test.Step();
    EXPECT_TRUE(MeshIsAtRest()) << "no velocity is left over";
}

TEST_F(MeshDeformerTest, InvalidDataNeverPutsNanOrInfinityIntoTheMesh) {
    struct Case {
        const char* name;
        float radius;
        float scaleX;
        const char* logged;
    };
    const Case cases[] = {
        {"zero radius", 0.0f, 2.0f, "maxDistanceBetweenVertexes"},
        {"negative radius", -1.0f, 2.0f, "maxDistanceBetweenVertexes"},
        {"zero x scale", 0.8f, 0.0f, "x scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        test.Log().Clear();
        Slime slime = TestSlime();
        slime.maxDistanceBetweenVertexes = c.radius;
        scene.deformer->currentSlime = slime;
        scene.slime->GetTransform().SetLocalScale({c.scaleX, 2, 2});
        for (int frame = 0; frame < 5; ++frame) PushAndStep({0, 0, 0}, {0, 1, 0});
        EXPECT_TRUE(MeshIsAtRest());
        for (const Vector3& n : scene.DrawnMesh().Normals()) ASSERT_TRUE(std::isfinite(n.x + n.y + n.z));
        EXPECT_EQ(test.Log().Count(c.logged), 1) << "reported once";
    }
}

// Long frames (a slow device, a stall) split the spring update into stable steps: the dent a held finger makes
// stays about as deep as at 60 frames per second, nothing turns non-finite, and the slime still comes back.
TEST_F(MeshDeformerTest, LongAndUnevenFramesStayStableAndStillSquish) {
    Slime stiff = TestSlime();
    stiff.springForce = 160;
    stiff.damping = 0.5f;
    Slime heavy = TestSlime();  // damps a twelfth of a second's velocity away at once, as the stiffest slime does
    heavy.springForce = 120;
    heavy.damping = 12;
    struct Case {
        const char* name;
        Slime slime;
        std::vector<float> frameTimes;
    };
    const Case cases[] = {
        {"stiff, low damping, 1/3 s", stiff, {1.0f / 3}},
        {"stiff, low damping, uneven", stiff, {1.0f / 60, 0.25f, 1.0f / 30, 1.0f / 3, 0.1f, 1.0f / 144}},
        {"high damping, 1/3 s", heavy, {1.0f / 3}},
        {"high damping, 12 fps", heavy, {1.0f / 12}},
        {"high damping, uneven", heavy, {0.1f, 1.0f / 60, 1.0f / 3, 0.05f, 1.0f / 12}},
    };
    // How deep the same held finger presses at 60 frames per second.
    const auto peakWhileHeld = [this](const std::vector<float>& frameTimes) {
        float peak = 0.0f, held = 0.0f;
        for (std::size_t frame = 0; held < 1.0f; ++frame) {
            test.SetFrameTime(frameTimes[frame % frameTimes.size()]);
            held += test.FrameTime();
            PushAndStep({0.05f, 0.05f, 0}, Vector3::Zero());
            peak = std::max(peak, scene.deformer->MaxDisplacement());
        }
        return peak;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        scene.deformer->currentSlime = c.slime;
        const float smoothPeak = peakWhileHeld({Dt});
        scene.deformer->ResetVertices();
        const float peak = peakWhileHeld(c.frameTimes);
        EXPECT_GT(peak, 0.1f * smoothPeak) << "the slime must still squish";
        EXPECT_LT(peak, 3.0f * smoothPeak) << "no spike";
        for (const Vector3& v : scene.DrawnMesh().Vertices()) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z));
        for (const Vector3& n : scene.DrawnMesh().Normals()) ASSERT_TRUE(std::isfinite(n.x + n.y + n.z));
        // Low damping rings for a while: 0.5 per second takes half a minute to settle.
        for (float passed = 0.0f; passed < 30.0f; passed += test.FrameTime()) {
            test.SetFrameTime(
                c.frameTimes[static_cast<std::size_t>(test.World().GetTime().FrameCount()) % c.frameTimes.size()]);
            test.Step();
        }
        EXPECT_LT(scene.deformer->MaxDisplacement(), 1e-3f) << "springs back";
        test.SetFrameTime(Dt);
    }
}

TEST_F(MeshDeformerTest, SpringsThatFeedEnergyInAreLeftAloneAndReportedOnce) {
    Load();
    Slime slime = TestSlime();
    slime.damping = -2.0f;
    scene.deformer->currentSlime = slime;
    for (int frame = 0; frame < 300; ++frame) PushAndStep({0, 0, 0}, Vector3::Zero());
    EXPECT_TRUE(MeshIsAtRest());
    EXPECT_EQ(test.Log().Count("negative or not finite"), 1);
}

TEST_F(MeshDeformerTest, TouchesBeforeTheFirstSlimeAreIgnoredQuietly) {
    Load();
    PushAndStep({0, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(MeshIsAtRest());
    EXPECT_TRUE(test.Log().Entries().empty());
}

TEST_F(MeshDeformerTest, FramesWithPushesAllocateNothing) {
    Load();
    scene.deformer->currentSlime = TestSlime(true);
    PushAndStep({0, 0, 0}, {0, 1, 0});
    squish::testing::AllocationScope scope;
    for (int frame = 0; frame < 5; ++frame) {
        scene.deformer->AddDeformingForce(World({0.1f, 0, 0}), {1, 0, 0});
        scene.deformer->AddDeformingForce(World({-0.3f, 0.2f, 0}), Vector3::Zero());
        test.Step();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

// More pushes in one frame than a frame holds: those beyond go in as they come, and the result is the plain one.
TEST_F(MeshDeformerTest, AFrameWithMorePushesThanItHoldsStillTakesThemAll) {
    Load();
    squish::testing::ReferenceMeshDeformer reference(*scene.restMesh);
    engine::Mesh referenceMesh = *scene.restMesh;
    scene.deformer->currentSlime = reference.currentSlime = TestSlime();
    engine::Transform& transform = scene.slime->GetTransform();
    reference.uniformScale = transform.LocalScale().x;
    for (int push = 0; push < 50; ++push) {
        const Vector3 point = World({-0.9f + 0.036f * static_cast<float>(push), 0.1f, 0});
        scene.deformer->AddDeformingForce(point, {0, 1, 0});
        reference.AddDeformingForce(point, {0, 1, 0}, transform, Dt);
    }
    test.Step();
    reference.Frame(Dt, transform.LocalScale().x, referenceMesh);
    float worst = 0.0f;
    for (std::size_t v = 0; v < referenceMesh.Vertices().size(); ++v)
        worst = std::max(worst, Vector3::Distance(Shown(v), referenceMesh.Vertices()[v]));
    EXPECT_LT(worst, 2e-5f);
    EXPECT_GT(scene.deformer->MaxDisplacement(), 1e-3f);
}

// Five fingers wander over several slimes for ten seconds at 60 frames per second; the production deformer
// must stay within a fixed distance of the plain one all along.
TEST_F(MeshDeformerTest, MatchesThePlainArithmeticOverALongMultiFingerRun) {
    Load({.columns = 37, .rows = 29, .width = 2.0f, .height = 1.6f, .depth = 0.3f});
    engine::Transform& transform = scene.slime->GetTransform();
    transform.SetLocalPosition({0.5f, -0.25f, 1.0f});
    transform.SetLocalEulerAngles({10, 0, 15});
    transform.SetLocalScale({1.5f, 1.5f, 1.5f});
    // Both measure a push in the scale their last frame step read; a first push measured in another scale than
    // the reference's would dent the slime elsewhere.
    test.Step();
    squish::testing::ReferenceMeshDeformer reference(*scene.restMesh);
    reference.uniformScale = transform.LocalScale().x;
    engine::Mesh referenceMesh = *scene.restMesh;

    Slime slimes[3] = {TestSlime(false), TestSlime(true), TestSlime(false)};
    slimes[1].force = 42;
    slimes[1].springForce = 95;
    slimes[1].damping = 9;
    slimes[1].bumpiness = -0.4f;
    slimes[1].minSlimeSpeed = 0.4f;
    slimes[2].force = 18;
    slimes[2].springForce = 25;
    slimes[2].damping = 1.5f;
    slimes[2].maxDistanceBetweenVertexes = 1.2f;
    slimes[2].minSlimeSpeed = 0.0f;

    // Drawn from the generator's own output, which the standard fixes, not through the distributions, which each
    // standard library computes its own way: the web build runs the same fingers as the native one.
    std::mt19937 random(2030);
    const auto unit = [](std::mt19937& r) { return static_cast<float>(r() >> 8) * 0x1p-23f - 1.0f; };
    const auto chance = [](std::mt19937& r) { return static_cast<int>(r() % 10); };
    struct Finger {
        bool down = false;
        Vector3 local;
    };
    Finger fingers[5];
    float worstPosition = 0.0f, worstNormal = 0.0f, largestDisplacement = 0.0f;
    int snaps = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 200 == 0) {
            scene.deformer->currentSlime = reference.currentSlime = slimes[frame / 200];
            scene.deformer->ResetVertices();
            reference.Rest();
        }
        for (Finger& finger : fingers) {
            if (chance(random) == 0) finger.down = !finger.down;
            if (!finger.down) continue;
            // Resting frames, slow and fast moves, and the first frame's back direction.
            const int kind = chance(random);
            const Vector3 step =
                kind < 3 ? Vector3::Zero() : Vector3{unit(random), unit(random), 0} * (kind < 7 ? 0.01f : 0.1f);
            finger.local = Vector3{std::clamp(finger.local.x + step.x, -1.2f, 1.2f),
                                   std::clamp(finger.local.y + step.y, -1.0f, 1.0f), -0.2f};
            const Vector3 point = transform.TransformPoint(finger.local);
            const Vector3 direction = kind == 9 ? Vector3::Back() : transform.TransformDirection(step).Normalized();
            scene.deformer->AddDeformingForce(point, direction);
            reference.AddDeformingForce(point, direction, transform, Dt);
        }
        test.Step();
        reference.Frame(Dt, transform.LocalScale().x, referenceMesh);
        if (scene.deformer->IsResting()) {
            // The snap to rest: the plain arithmetic must have been just as near it.
            for (std::size_t v = 0; v < reference.displacedVertices.size(); ++v)
                ASSERT_LT(Vector3::Distance(reference.displacedVertices[v], reference.originalVertices[v]),
                          2.0f * MeshDeformer::RestDistance)
                    << "frame " << frame;
            reference.Rest();
            referenceMesh.SetVertices(reference.displacedVertices);
            referenceMesh.SetNormals(scene.restMesh->Normals());
            ++snaps;
        }
        for (int i = 0; i < referenceMesh.VertexCount(); ++i) {
            const auto v = static_cast<std::size_t>(i);
            worstPosition = std::max(worstPosition, Vector3::Distance(Shown(v), referenceMesh.Vertices()[v]));
            worstNormal =
                std::max(worstNormal, Vector3::Distance(scene.DrawnMesh().Normals()[v], referenceMesh.Normals()[v]));
            largestDisplacement = std::max(largestDisplacement, Displacement(v).Magnitude());
        }
    }
    // The run squishes vertices well over 0.1 local units deep; the two stay within about 1e-6 of each other
    // (normals 2e-5), in the native and the web build alike, so these bounds leave room for other compilers while
    // catching any change to the arithmetic.
    EXPECT_LT(worstPosition, 2e-5f);
    EXPECT_LT(worstNormal, 5e-4f);
    EXPECT_GT(largestDisplacement, 0.1f) << "the run must actually squish";
    EXPECT_GT(snaps, 0) << "the run must come to rest at least once";
    RecordProperty("worstPosition", std::to_string(worstPosition));
    RecordProperty("worstNormal", std::to_string(worstNormal));
    RecordProperty("framesAtRest", snaps);
}

// The same long run of wandering fingers on pools of one thread and of several: the mesh, its normals and the
// rest decisions must agree to the bit in every frame, long frames (several spring steps) and frames with more
// pushes than a frame holds included.
TEST(MeshDeformerBands, EveryWorkerCountGivesTheSameMeshToTheBit) {
    struct Run {
        explicit Run(int workers) {
            test.World().Get<engine::JobPool>().SetWorkerCount(workers);
            test.Load([this](engine::World& world) { scene.Build(world); });
            test.Step();
            scene.deformer->currentSlime = TestSlime(true);
        }
        squish::testing::TestWorld test{Dt};
        // 241 x 151 vertices, enough for the pool: 569 tiles in 36 bands.
        SlimeScene scene{{.columns = 241, .rows = 151, .width = 2.0f, .height = 1.25f, .depth = 0.3f}};
    };
    const auto serial = std::make_unique<Run>(0);
    const auto threaded = std::make_unique<Run>(5);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 fingers[6];
    for (int f = 0; f < 6; ++f) fingers[f] = {-0.8f + 0.32f * static_cast<float>(f), f % 2 ? 0.4f : -0.4f, -0.2f};
    int restingFrames = 0;
    float largestDisplacement = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        // Fifty frames of fingers, one of them with more pushes than a frame holds, then fifty without, long ones
        // among them, so the slime comes to rest and wakes again.
        const int phase = frame % 100;
        const bool longFrame = phase == 20 || (phase >= 60 && phase < 75);
        const int pushes = phase >= 50 ? 0 : phase == 30 ? 3 * engine::Input::MaxTouches : 6;
        for (Run* run : {serial.get(), threaded.get()}) run->test.SetFrameTime(longFrame ? 0.25f : Dt);
        for (int p = 0; p < pushes; ++p) {
            Vector3& finger = fingers[p % 6];
            finger = {std::clamp(finger.x + 0.05f * unit(random), -1.0f, 1.0f),
                      std::clamp(finger.y + 0.05f * unit(random), -0.6f, 0.6f), -0.2f};
            const Vector3 direction = Vector3{unit(random), unit(random), 0}.Normalized();
            for (Run* run : {serial.get(), threaded.get()})
                run->scene.deformer->AddDeformingForce(run->scene.slime->GetTransform().TransformPoint(finger),
                                                       direction);
        }
        serial->test.Step();
        threaded->test.Step();
        const engine::Mesh &one = serial->scene.DrawnMesh(), &many = threaded->scene.DrawnMesh();
        ASSERT_EQ(std::memcmp(one.Vertices().data(), many.Vertices().data(), one.Vertices().size_bytes()), 0)
            << "positions, frame " << frame;
        ASSERT_EQ(std::memcmp(one.Normals().data(), many.Normals().data(), one.Normals().size_bytes()), 0)
            << "normals, frame " << frame;
        ASSERT_EQ(serial->scene.deformer->IsResting(), threaded->scene.deformer->IsResting()) << "frame " << frame;
        restingFrames += serial->scene.deformer->IsResting() ? 1 : 0;
        largestDisplacement = std::max(largestDisplacement, serial->scene.deformer->MaxDisplacement());
    }
    EXPECT_GT(largestDisplacement, 0.05f) << "the run must actually squish";
    EXPECT_GT(restingFrames, 0) << "the run must come to rest at least once";
}

}  // namespace
