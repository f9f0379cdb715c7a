#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/game/slime/SlimeScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using squish::testing::SlimeScene;

constexpr float FrameStep = 1.0f / 60.0f;

// The body slime with the shipped slimes' hold before a grab.
Slime FeelSlime() {
    Slime slime = squish::testing::BodySlime();
    slime.grabSeconds = 0.25f;
    return slime;
}

// The scene's slime (2 x 2 local units, 41 x 41 vertices, at scale 2) touched through the real input path.
class SlimeBodyTest : public ::testing::Test {
protected:
    void Load(Slime slime = FeelSlime()) {
        test.Load([this](engine::World& world) { scene.Build(world); });
        scene.deformer->currentSlime = slime;
        test.Step();
    }
    // This frame's touch of a finger at a local point of the slime's face.
    void Touch(int finger, float x, float y, TouchPhase phase, float pressure = engine::Touch::NominalPressure) {
        test.World().GetInput().QueueTouch({.fingerId = finger,
                                            .position = scene.PixelOnSlime(x, y),
                                            .deltaPosition = {},
                                            .phase = phase,
                                            .pressure = pressure});
    }
    // Fingers held still at local points for a number of frames, lifted in the last one when asked.
    void Hold(const std::vector<Vector2>& points, int frames, bool lift = false, float pressure = 0.5f) {
        for (int frame = 0; frame < frames; ++frame) {
            const TouchPhase phase = frame == 0                    ? TouchPhase::Began
                                     : lift && frame == frames - 1 ? TouchPhase::Ended
                                                                   : TouchPhase::Stationary;
            for (std::size_t f = 0; f < points.size(); ++f)
                Touch(static_cast<int>(f), points[f].x, points[f].y, phase, pressure);
            test.Step();
        }
    }
    // One finger from a point to another in a straight line over so many frames, then lifted.
    void Swipe(Vector2 from, Vector2 to, int frames, int finger = 0) {
        for (int frame = 0; frame <= frames; ++frame) {
            const Vector2 at = from + (to - from) * (static_cast<float>(frame) / static_cast<float>(frames));
            Touch(finger, at.x, at.y, frame == 0 ? TouchPhase::Began : TouchPhase::Moved);
            test.Step();
        }
        Touch(finger, to.x, to.y, TouchPhase::Ended);
        test.Step();
    }
    float CentreDepth() const { return scene.DrawnMesh().Vertices()[Centre].z - scene.restMesh->Vertices()[Centre].z; }
    bool MeshIsAtRest() const {
        const auto shown = scene.DrawnMesh().Vertices(), rest = scene.restMesh->Vertices();
        return std::equal(shown.begin(), shown.end(), rest.begin());
    }
    bool MeshIsFinite() const {
        for (const Vector3 v : scene.DrawnMesh().Vertices())
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
        return true;
    }
    // Steps until the slime rests; false if it has not within a minute of game time.
    bool SettlesWithinAMinute() {
        for (float time = 0.0f; time < 60.0f; time += test.FrameTime()) {
            if (scene.deformer->IsResting()) return true;
            test.Step();
        }
        return scene.deformer->IsResting();
    }

    std::size_t NearestVertex(float x, float y) const {
        const auto rest = scene.restMesh->Vertices();
        std::size_t nearest = 0;
        for (std::size_t v = 1; v < rest.size(); ++v)
            if (Vector2::Distance(rest[v].XY(), {x, y}) < Vector2::Distance(rest[nearest].XY(), {x, y})) nearest = v;
        return nearest;
    }
    Vector3 Offset(std::size_t v) const { return scene.DrawnMesh().Vertices()[v] - scene.restMesh->Vertices()[v]; }

    static constexpr std::size_t Centre = 20 * 41 + 20;
    squish::testing::TestWorld test{FrameStep};
    SlimeScene scene{{.columns = 41, .rows = 41, .depth = 0.25f, .roundness = 0.85f}};
};

TEST_F(SlimeBodyTest, ATouchDentsTheSlimeInTheFrameItArrives) {
    for (const Slime& slime : {squish::testing::TestSlime(), FeelSlime()}) {
        Load(slime);
        Touch(0, 0.0f, 0.0f, TouchPhase::Began);
        test.Step();
        EXPECT_GT(scene.deformer->MaxDisplacement(), 1e-3f) << "body " << SlimeBody::IsOn(slime);
    }
}

// A finger held still eases in to the slime's depth, deeper with a firmer touch, and holds it.
TEST_F(SlimeBodyTest, AFingerHeldStillPressesToItsDepthAndHoldsIt) {
    Load();
    Hold({{0, 0}}, 30);
    const float halfSecond = CentreDepth();
    Hold({{0, 0}}, 30);
    EXPECT_GE(halfSecond, 0.1f) << "as deep as a drag";
    EXPECT_NEAR(CentreDepth(), halfSecond, 0.01f) << "held, not fading";
    ASSERT_EQ(scene.deformer->FingerContacts().size(), 1u);
    EXPECT_NEAR(scene.deformer->FingerContacts()[0].PressDepth, 0.14f, 1e-3f);

    Load();
    Hold({{0, 0}}, 30, false, 1.0f);
    EXPECT_GT(CentreDepth(), halfSecond + 0.03f) << "a firm press goes deeper";
}

TEST_F(SlimeBodyTest, PressingSwellsTheOutlineMoreWithMoreFingers) {
    Load();
    Hold({{0, 0}}, 40);
    const float one = scene.deformer->OutlineDisplacement();
    Load();
    Hold({{0, 0}, {0.3f, 0}, {-0.3f, 0}, {0, 0.3f}, {0, -0.3f}}, 40);
    const float five = scene.deformer->OutlineDisplacement();
    EXPECT_GE(one, 0.01f);
    EXPECT_GE(five, 0.03f);
    EXPECT_GT(five, 2.0f * one);

    Load(squish::testing::TestSlime());
    Hold({{0, 0}, {0.3f, 0}, {-0.3f, 0}, {0, 0.3f}, {0, -0.3f}}, 40);
    EXPECT_EQ(scene.deformer->OutlineDisplacement(), 0.0f) << "without a body the springs keep the outline";
}

// Let go, the press springs back past rest and swings a few times at the body's frequency, then rests exactly.
// A swing counts as visible from 0.01 local units (half a per cent of the slime's width) on.
TEST_F(SlimeBodyTest, ReleaseWobblesAFewCyclesThenRestsExactly) {
    Load();
    Hold({{0, 0}}, 40, true);
    std::vector<float> crossings, swings;
    float previous = CentreDepth(), swing = 0.0f;
    for (int frame = 1; frame <= 180; ++frame) {
        test.Step();
        const float depth = CentreDepth();
        if ((depth < 0.0f) != (previous < 0.0f)) {
            crossings.push_back(static_cast<float>(frame) * FrameStep);
            swings.push_back(swing);
            swing = 0.0f;
        }
        swing = std::max(swing, std::fabs(depth));
        previous = depth;
    }
    const auto visible = std::count_if(swings.begin() + 1, swings.end(), [](float s) { return s >= 0.01f; });
    ASSERT_GE(swings.size(), 3u);
    EXPECT_GE(swings[1], 0.03f) << "the first overshoot is a few per cent of the slime's size";
    EXPECT_GE(visible, 2) << "at least a cycle";
    EXPECT_LE(visible, 6) << "no more than three cycles";
    const float frequency = 1.0f / (crossings[2] - crossings[0]);
    EXPECT_GE(frequency, 2.0f);
    EXPECT_LE(frequency, 5.0f);
    EXPECT_TRUE(SettlesWithinAMinute());
    EXPECT_TRUE(MeshIsAtRest());
    EXPECT_EQ(scene.deformer->OutlineDisplacement(), 0.0f);
}

// Held still, then moved: the finger grabs and stretches the slime, outline included, up to the slime's limit.
TEST_F(SlimeBodyTest, AHeldFingerThatMovesPullsTheOutlineOutToTheLimit) {
    Load();
    Hold({{0.6f, 0}}, 20);
    for (int frame = 1; frame <= 30; ++frame) {
        Touch(0, 0.6f + 1.0f * std::min(frame, 20) / 20.0f, 0.0f, TouchPhase::Moved);
        test.Step();
    }
    ASSERT_EQ(scene.deformer->FingerContacts().size(), 1u) << "still held past the outline";
    const FingerContact pulling = scene.deformer->FingerContacts()[0];
    EXPECT_TRUE(pulling.Pulling);
    EXPECT_FLOAT_EQ(pulling.Stretch, 1.0f) << "pulled past the limit";
    EXPECT_GE(scene.deformer->OutlineDisplacement(), 0.2f);
    EXPECT_LE(scene.deformer->OutlineDisplacement(), 0.6f + 0.05f) << "no further than the limit";

    Touch(0, 1.6f, 0.0f, TouchPhase::Ended);
    test.Step();
    EXPECT_TRUE(scene.deformer->FingerContacts().empty());
    EXPECT_TRUE(SettlesWithinAMinute()) << "it snaps back";
    EXPECT_TRUE(MeshIsAtRest());

    // The same move without the hold is a drag, which never grabs.
    Load();
    for (int frame = 0; frame <= 20; ++frame) {
        Touch(0, 0.6f + 0.05f * frame, 0.0f, frame == 0 ? TouchPhase::Began : TouchPhase::Moved);
        test.Step();
        for (const FingerContact& contact : scene.deformer->FingerContacts()) ASSERT_FALSE(contact.Pulling);
    }
}

// Splash is what a player sees change from one frame to the next: the largest move of a vertex in a frame, over
// the swipe and the second after it.
TEST_F(SlimeBodyTest, TwoFingersThatGrabAndMoveApartStretchItBetweenThem) {
    Load();
    const std::size_t left = NearestVertex(-0.3f, 0), right = NearestVertex(0.3f, 0);
    Hold({{-0.3f, 0}, {0.3f, 0}}, 20);
    for (int frame = 1; frame <= 20; ++frame) {
        const float apart = 0.3f + 0.02f * static_cast<float>(frame);
        Touch(0, -apart, 0, TouchPhase::Moved);
        Touch(1, apart, 0, TouchPhase::Moved);
        test.Step();
    }
    ASSERT_EQ(scene.deformer->FingerContacts().size(), 2u);
    for (const FingerContact& contact : scene.deformer->FingerContacts()) EXPECT_TRUE(contact.Pulling);
    EXPECT_LT(Offset(left).x, -0.2f);
    EXPECT_GT(Offset(right).x, 0.2f);
    EXPECT_GT(Offset(left).z, 0.0f) << "it thins as it stretches";
}

// A quick poke rings outwards: a point beyond the press's reach moves, and later than one within it. Without
// ripple it stays still.
TEST_F(SlimeBodyTest, AQuickPokeSendsARingOutwardUnlessRippleIsOff) {
    for (const float ripple : {3000.0f, 0.0f}) {
        Slime slime = FeelSlime();
        slime.ripple = ripple;
        Load(slime);
        const std::size_t near = NearestVertex(0.2f, 0), far = NearestVertex(0.75f, 0);
        Hold({{0, 0}}, 4, true);
        float peak[2] = {}, peakTime[2] = {};
        for (int frame = 1; frame <= 60; ++frame) {
            test.Step();
            for (const int which : {0, 1}) {
                const float depth = std::fabs(Offset(which ? far : near).z);
                if (depth > peak[which]) {
                    peak[which] = depth;
                    peakTime[which] = static_cast<float>(frame);
                }
            }
        }
        if (ripple > 0.0f) {
            EXPECT_GT(peak[1], 2e-3f) << "the ring reaches beyond the press";
            EXPECT_GT(peakTime[1], peakTime[0]) << "and gets there later";
        } else {
            EXPECT_EQ(peak[1], 0.0f);
        }
    }
}

TEST_F(SlimeBodyTest, AFastSwipeSplashesMoreThanASlowOne) {
    float splash[2] = {};
    for (int fast = 0; fast < 2; ++fast) {
        Load();
        std::vector<Vector3> before(scene.DrawnMesh().Vertices().begin(), scene.DrawnMesh().Vertices().end());
        const auto measure = [&] {
            const auto shown = scene.DrawnMesh().Vertices();
            for (std::size_t v = 0; v < before.size(); ++v)
                splash[fast] = std::max(splash[fast], Vector3::Distance(shown[v], before[v]));
            before.assign(shown.begin(), shown.end());
        };
        const int frames = fast ? 6 : 60;
        for (int frame = 0; frame <= frames + 60; ++frame) {
            const float along = std::min(static_cast<float>(frame) / static_cast<float>(frames), 1.0f);
            if (frame <= frames + 1)
                Touch(0, -0.6f + 1.2f * along, 0.0f,
                      frame == 0       ? TouchPhase::Began
                      : frame > frames ? TouchPhase::Ended
                                       : TouchPhase::Moved);
            test.Step();
            measure();
        }
    }
    EXPECT_GT(splash[1], 1.5f * splash[0]) << "slow " << splash[0] << ", fast " << splash[1];
}

// 4 fps, frames of uneven length and one of a third of a second, while fingers press, pull and let go.
TEST_F(SlimeBodyTest, EveryFrameRateStaysFiniteAndComesToRest) {
    const std::vector<std::vector<float>> patterns = {
        {0.25f}, {1.0f / 60, 1.0f / 20, 1.0f / 144, 0.1f, 1.0f / 30}, {1.0f / 60, 1.0f / 60, 1.0f / 3}};
    for (const std::vector<float>& pattern : patterns) {
        Load();
        std::size_t next = 0;
        const auto frameTime = [&] { return pattern[next++ % pattern.size()]; };
        for (int frame = 0; frame < 40; ++frame) {
            test.SetFrameTime(frameTime());
            const TouchPhase phase = frame == 0 ? TouchPhase::Began : TouchPhase::Moved;
            Touch(0, frame < 20 ? 0.5f : 0.5f + 0.05f * (frame - 20), 0.0f, phase);
            Touch(1, -0.3f, 0.2f * std::sin(static_cast<float>(frame)), phase, 1.0f);
            test.Step();
            ASSERT_TRUE(MeshIsFinite()) << "pattern " << pattern.size() << ", frame " << frame;
            EXPECT_LT(scene.deformer->MaxDisplacement(), 2.0f);
        }
        Touch(0, 1.5f, 0.0f, TouchPhase::Ended);
        Touch(1, -0.3f, 0.0f, TouchPhase::Ended);
        test.SetFrameTime(frameTime());
        test.Step();
        EXPECT_TRUE(SettlesWithinAMinute()) << "pattern " << pattern.size();
        EXPECT_TRUE(MeshIsFinite());
        test.SetFrameTime(FrameStep);
    }
}

TEST_F(SlimeBodyTest, TenFingersPressingAndPullingAllocateNothing) {
    Load();
    const auto fingerAt = [](int f) { return Vector2{-0.8f + 0.17f * static_cast<float>(f), f % 2 ? 0.3f : -0.3f}; };
    Hold({fingerAt(0), fingerAt(1), fingerAt(2), fingerAt(3), fingerAt(4), fingerAt(5), fingerAt(6), fingerAt(7),
          fingerAt(8), fingerAt(9)},
         20);
    squish::testing::AllocationScope scope;
    for (int frame = 1; frame <= 20; ++frame) {
        for (int f = 0; f < 10; ++f)
            Touch(f, fingerAt(f).x, fingerAt(f).y + 0.03f * static_cast<float>(frame), TouchPhase::Moved);
        test.Step();
    }
    for (int f = 0; f < 10; ++f) Touch(f, fingerAt(f).x, fingerAt(f).y, TouchPhase::Ended);
    test.Step(10);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_FALSE(scene.deformer->IsResting());
}

}  // namespace
