/*
 * Drives the slime's input component with queued touches and checks what it raises and how the
 * deformer responds. In the fixture, SetUp subscribes a recorder to the three input events and
 * lays a strip of interface over the bottom of the screen. Frame then queues touches, steps the
 * world once and returns what was recorded in that step, while HitAt works out the expected hit
 * points with a separate raycast. Two helpers outside the fixture measure dents: how far one
 * trails a moving finger, and how deep it gets at a given pressure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerTarget.h"
#include "tests/game/slime/SlimeScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// What the listeners heard, in order.
struct Heard {
    // Input entries carry a movement and leave the id at 0; the other two kinds carry the finger's
    // id and leave the movement empty. Tests must check the kind before trusting either field.
    enum Kind { Input, End, NotRecognized } kind;
    Vector3 movement;
    int id = 0;
};

// A strip of user interface along the bottom of the screen.
struct Banner : engine::PointerTarget {
    bool HitsScreenPoint(Vector2 p) const override { return engine::Rect{0, 0, 1080, 200}.Contains(p); }
};

class MeshDeformerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            scene.Build(world);
            scene.input->eventSystem = &world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
            // Without a slime the deformer ignores pushes, so the tests that expect a dent depend
            // on this line.
            scene.deformer->currentSlime = squish::testing::TestSlime();
            scene.input->OnInput.Add(engine::Delegate<void(Vector3)>::Lambda(this, [this](Vector3 movement) {
                heard.push_back({Heard::Input, movement, 0});
            }));
            scene.input->OnInputEnd.Add(engine::Delegate<void(int)>::Lambda(this, [this](int id) {
                heard.push_back({Heard::End, {}, id});
            }));
            scene.input->OnInputNotRecognized.Add(engine::Delegate<void(int)>::Lambda(this, [this](int id) {
                heard.push_back({Heard::NotRecognized, {}, id});
            }));
        });
        test.World().Get<engine::PointerTargets>().Add(&banner);
    }
    // The banner is declared after the world and so is destroyed before it; removing it here keeps
    // the world from holding a pointer to a dead object.
    void TearDown() override { test.World().Get<engine::PointerTargets>().Remove(&banner); }

    // One frame with these touches; returns what the listeners heard in it.
    std::vector<Heard> Frame(std::initializer_list<engine::Touch> touches) {
        for (const engine::Touch& touch : touches) test.QueueTouch(touch.fingerId, touch.position, touch.phase);
        // Cleared just before the step, so the result holds this frame's events alone. The caller
        // gets a copy, which the next call does not disturb.
        heard.clear();
        test.Step();
        return heard;
    }
    // Where the camera's ray through a pixel meets the slime.
    Vector3 HitAt(Vector2 pixel) {
        engine::RaycastHit hit;
        // A miss fails the test but does not stop it, and the point returned then means nothing.
        EXPECT_TRUE(test.World().Get<engine::Physics>().Raycast(scene.camera->ScreenPointToRay(pixel), hit));
        return hit.point;
    }
    static engine::Touch At(int finger, Vector2 pixel, TouchPhase phase) {
        return {.fingerId = finger, .position = pixel, .deltaPosition = {}, .phase = phase};
    }
    static void ExpectInput(const Heard& heard, Vector3 movement) {
        ASSERT_EQ(heard.kind, Heard::Input);
        EXPECT_NEAR(heard.movement.x, movement.x, 1e-5f);
        EXPECT_NEAR(heard.movement.y, movement.y, 1e-5f);
        EXPECT_NEAR(heard.movement.z, movement.z, 1e-5f);
    }

    squish::testing::TestWorld test;
    squish::testing::SlimeScene scene;
    Banner banner;
    std::vector<Heard> heard;
    const Vector3 offset{0, 0, 0.1f};  // what every later frame's movement carries in z
};

// The event and the stored direction differ on purpose here. The first frame raises a zero
// movement but stores Back; later resting frames raise the 0.1 z offset but store zero, so the
// offset does not count as a direction.
TEST_F(MeshDeformerInputTest, ARestingFingerPushesBackOnItsFirstFrameThenWithNoDirection) {
    EXPECT_TRUE(Frame({}).empty());
    const Vector2 p = scene.PixelOnSlime(0.2f, 0.1f);
    auto first = Frame({At(0, p, TouchPhase::Began)});
    ASSERT_EQ(first.size(), 1u);
    ExpectInput(first[0], Vector3::Zero());
    EXPECT_EQ(scene.input->CurrentInput(), Vector3::Back());
    for (int frame = 0; frame < 2; ++frame) {
        auto later = Frame({At(0, p, TouchPhase::Stationary)});
        ASSERT_EQ(later.size(), 1u);
        ExpectInput(later[0], offset);
        EXPECT_EQ(scene.input->CurrentInput(), Vector3::Zero());
    }
    EXPECT_GT(scene.deformer->MaxDisplacement(), 0.0f) << "the deformer took the pushes";
}

TEST_F(MeshDeformerInputTest, ADragPushesAlongTheHitPointsMovement) {
    const Vector2 from = scene.PixelOnSlime(-0.4f, 0.0f), to = scene.PixelOnSlime(0.1f, 0.3f);
    Frame({At(0, from, TouchPhase::Began)});
    auto moved = Frame({At(0, to, TouchPhase::Moved)});
    // The expected movement comes from two rays of the test's own, not from the component's stored
    // point.
    const Vector3 movement = HitAt(to) - HitAt(from);
    ASSERT_EQ(moved.size(), 1u);
    ExpectInput(moved[0], movement + offset);
    const Vector3 direction = scene.input->CurrentInput();
    EXPECT_NEAR(direction.Magnitude(), 1.0f, 1e-5f);
    // The direction is compared with the movement without its z offset; a dot product above 0.9999
    // allows an angle of less than one degree.
    EXPECT_GT(Vector3::Dot(direction, movement.Normalized()), 0.9999f);
}

// How far the dent's middle (the vertices weighted by the square of their displacement) trails a finger that
// crosses the slime along `direction`, in world units along it.
float DentLag(squish::testing::SlimeScene& scene, squish::testing::TestWorld& test, Vector2 direction) {
    constexpr int Frames = 30;
    Vector2 local = direction * -0.6f;
    test.QueueTouch(0, scene.PixelOnSlime(local.x, local.y), TouchPhase::Began);
    test.Step();
    for (int frame = 1; frame <= Frames; ++frame) {
        // Goes from -0.6 to 0.6 along the direction in 30 steps of 0.04 local units; frame 15 is
        // at the slime's middle.
        local = direction * (-0.6f + 1.2f * static_cast<float>(frame) / Frames);
        test.QueueTouch(0, scene.PixelOnSlime(local.x, local.y), TouchPhase::Moved);
        test.Step();
    }
    const engine::Transform& transform = scene.slime->GetTransform();
    Vector3 weighted;
    float total = 0.0f;
    for (int i = 0; i < scene.restMesh->VertexCount(); ++i) {
        const Vector3 rest = transform.TransformPoint(scene.restMesh->Vertices()[static_cast<std::size_t>(i)]);
        const Vector3 shown = transform.TransformPoint(scene.DrawnMesh().Vertices()[static_cast<std::size_t>(i)]);
        // Squaring lets the deep part of the dent decide: a vertex moved by 0.2 counts four times
        // as much as one moved by 0.1.
        const float weight = (shown - rest).SqrMagnitude();
        weighted = weighted + rest * weight;
        total += weight;
    }
    const Vector3 finger = transform.TransformPoint({local.x, local.y, 0});
    const Vector3 along{direction.x, direction.y, 0};
    // Positive when the finger is ahead of the dent, whichever way it moves. Moving right with the
    // finger at 1.2 and the dent at 0.7 gives 0.5; moving left with them at -1.2 and -0.7 gives
    // -0.5 times -1, again 0.5.
    return Vector3::Dot(finger - weighted / total, along);
}

TEST_F(MeshDeformerInputTest, TheDentTrailsTheFingerEquallyWhicheverWayItMoves) {
    const float right = DentLag(scene, test, {1, 0});
    for (const Vector2 direction : {Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
        // Loads the scene again, so the dent left by the previous direction is not measured along
        // with this one.
        SetUp();
        EXPECT_NEAR(DentLag(scene, test, direction), right, 0.02f) << direction.x << " " << direction.y;
    }
    // The springs leave a wake behind a finger this fast (4.8 units a second); a dent pushed the mirrored way
    // trails by more than a unit.
    EXPECT_LT(std::fabs(right), 0.9f);
}

TEST_F(MeshDeformerInputTest, TouchesOverTheUserInterfaceReachNeitherTheDeformerNorTheTracking) {
    // Lies inside the banner, which covers x from 0 to 1080 and y from 0 to 200.
    const Vector2 button{540, 100};
    auto pressed = Frame({At(0, button, TouchPhase::Began)});
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].kind, Heard::NotRecognized);
    EXPECT_EQ(pressed[0].id, 0);
    auto lifted = Frame({At(0, button, TouchPhase::Ended)});
    ASSERT_EQ(lifted.size(), 1u);
    EXPECT_EQ(lifted[0].kind, Heard::End);
    EXPECT_EQ(scene.deformer->MaxDisplacement(), 0.0f);
}

TEST_F(MeshDeformerInputTest, FramesOffTheSlimeOrOverTheInterfaceLeaveTheStoredPoint) {
    const Vector2 start = scene.PixelOnSlime(0, 0), back = scene.PixelOnSlime(0.3f, -0.2f);
    Frame({At(4, start, TouchPhase::Began)});
    // This pixel is above the banner and beside the slime, so the touch is neither blocked by the
    // interface nor a hit.
    EXPECT_TRUE(Frame({At(4, {5, 1900}, TouchPhase::Moved)}).empty()) << "a miss raises nothing";
    EXPECT_EQ(Frame({At(4, {540, 100}, TouchPhase::Moved)})[0].kind, Heard::NotRecognized);
    auto returned = Frame({At(4, back, TouchPhase::Moved)});
    ASSERT_EQ(returned.size(), 1u);
    // Measured from the start point, two frames back: neither the miss nor the frame over the
    // interface replaced or dropped what was stored for finger 4.
    ExpectInput(returned[0], HitAt(back) - HitAt(start) + offset);
}

TEST_F(MeshDeformerInputTest, TwoFingersPushInTheSameFrameAndLiftSeparately) {
    const Vector2 a = scene.PixelOnSlime(-0.5f, 0), b = scene.PixelOnSlime(0.5f, 0),
                  b2 = scene.PixelOnSlime(0.5f, 0.2f);
    auto both = Frame({At(0, a, TouchPhase::Began), At(1, b, TouchPhase::Began)});
    ASSERT_EQ(both.size(), 2u);
    // One finger lifts while the other moves, which shows that points are kept per finger: finger
    // 1 still measures from its own earlier hit.
    auto next = Frame({At(0, a, TouchPhase::Ended), At(1, b2, TouchPhase::Moved)});
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].kind, Heard::End);
    EXPECT_EQ(next[0].id, 0);
    ExpectInput(next[1], HitAt(b2) - HitAt(b) + offset);
    auto again = Frame({At(0, a, TouchPhase::Began)});
    ASSERT_EQ(again.size(), 1u);
    ExpectInput(again[0], Vector3::Zero());  // finger 0 starts afresh
}

TEST_F(MeshDeformerInputTest, TheEndOfAFingerThatNeverHitTheSlimeIsStillReported) {
    auto ended = Frame({At(7, {5, 1900}, TouchPhase::Ended)});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].kind, Heard::End);
    EXPECT_EQ(ended[0].id, 7);
}

// Unlike Ended, Canceled counts as one more frame of input and raises no end event. The stored
// point survives it, so the finger's next Began reports a movement from the old point instead of
// zero.
TEST_F(MeshDeformerInputTest, ACanceledTouchLeavesItsPointForTheFingersNextTouch) {
    const Vector2 first = scene.PixelOnSlime(-0.2f, -0.2f), later = scene.PixelOnSlime(0.4f, 0.3f);
    Frame({At(3, first, TouchPhase::Began)});
    ExpectInput(Frame({At(3, first, TouchPhase::Canceled)})[0], offset);
    Frame({});
    auto next = Frame({At(3, later, TouchPhase::Began)});
    ASSERT_EQ(next.size(), 1u);
    ExpectInput(next[0], HitAt(later) - HitAt(first) + offset);
}

TEST_F(MeshDeformerInputTest, FramesWithFingersOnTheSlimeAllocateNothing) {
    const Vector2 a = scene.PixelOnSlime(-0.5f, 0), b = scene.PixelOnSlime(0.5f, 0.1f);
    Frame({At(0, a, TouchPhase::Began), At(1, b, TouchPhase::Began)});
    // The first frame has already run outside the counted scope. The loop adds two events in each
    // of its four frames, ten entries in all with the first two, so 64 places are enough and the
    // recorder never grows while allocations are counted.
    heard.reserve(64);  // the listeners' own record
    squish::testing::AllocationScope scope;
    for (int frame = 0; frame < 4; ++frame) {
        test.QueueTouch(0, a + Vector2{5.0f * static_cast<float>(frame), 0}, TouchPhase::Moved);
        test.QueueTouch(1, b, TouchPhase::Stationary);
        test.Step();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

// The dent a short drag leaves at a pressure (none given: what a device without pressure reports).
float DentAfterDragAt(std::optional<float> pressure) {
    // Each call has a world and slime of its own, so dents at different pressures start from the
    // same state and can be compared exactly.
    squish::testing::TestWorld test;
    squish::testing::SlimeScene scene;
    test.Load([&scene](engine::World& world) {
        scene.Build(world);
        scene.deformer->currentSlime = squish::testing::TestSlime();
    });
    for (int frame = 0; frame < 6; ++frame) {
        engine::Touch touch{.fingerId = 0,
                            .position = scene.PixelOnSlime(-0.4f + 0.1f * static_cast<float>(frame), 0.1f),
                            .deltaPosition = {},
                            .phase = frame == 0 ? TouchPhase::Began : TouchPhase::Moved};
        // With no value given, the touch keeps its default pressure, which is the case the others
        // are measured against.
        if (pressure) touch.pressure = *pressure;
        test.World().GetInput().QueueTouch(touch);
        test.Step();
    }
    return scene.deformer->MaxDisplacement();
}

TEST(MeshDeformerInputPressure, NominalPressureIsThePlainPushAndFirmerPressesDeeper) {
    const float plain = DentAfterDragAt(std::nullopt);
    ASSERT_GT(plain, 0.0f);
    EXPECT_EQ(DentAfterDragAt(0.5f), plain) << "0.5 is exactly the push of a touch without pressure";
    EXPECT_GT(DentAfterDragAt(1.0f), plain * 1.2f);
    EXPECT_LT(DentAfterDragAt(0.0f), plain * 0.8f);
    // Exact equality holds only if 7 is brought down to 1 before it affects the push; a merely
    // similar dent would fail.
    EXPECT_EQ(DentAfterDragAt(7.0f), DentAfterDragAt(1.0f)) << "out of range is clamped";
}

}  // namespace
