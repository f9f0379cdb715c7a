/*
 * Drives the finger voices with queued touches and checks how loud and high each finger sounds and
 * how long its voice lasts. SetUp builds the scene and selects a slime by event; Drag and Lift
 * then queue a frame's touches and step the world, so a test reads the voices as that frame left
 * them. A finger that should stay down is queued again for each frame, as Stationary when it
 * rests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/GrainSource.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/slime/FingerVoices.h"
#include "tests/engine/audio/AudioFixtures.h"
#include "tests/game/slime/SlimeScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

constexpr float FrameTime = 1.0f / 60.0f;

// The slime scene with its finger voices on ten grain sources, and a catalogue whose slime has one grain.
class FingerVoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto entry = squish::testing::CatalogueEntry("slime", squish::testing::TestSlime());
        entry->soundData.grains = {squish::testing::ConstantClip(0.3f, 20)};
        catalogue.slimes = {entry};
        test.Load([this](engine::World& world) {
            world.CreateGameObject("Game").AddComponent<GameController>().slimes = &catalogue;
            scene.Build(world);
            scene.deformer->currentSlime = squish::testing::TestSlime();
            voices = &world.CreateGameObject("Voices").AddComponent<FingerVoices>();
            voices->inputProvider = scene.input;
            voices->meshDeformer = scene.deformer;
            for (int i = 0; i < 10; ++i)
                voices->voiceSources.push_back(&world.CreateGameObject("Voice").AddComponent<engine::GrainSource>());
        });
        // Raised last, once the catalogue, the controller and the voices exist. The id must be the
        // one given to the catalogue entry above.
        GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, "slime");
    }

    // Finger f at x (slime's local units) along a row of its own, moving by step a frame.
    engine::Touch Finger(int f, float x, TouchPhase phase) const {
        // Rows lie 0.15 apart, from -0.8 for finger 0 to 0.55 for finger 9, so no two fingers
        // share a place.
        return {.fingerId = f,
                .position = scene.PixelOnSlime(x, -0.8f + 0.15f * static_cast<float>(f)),
                .deltaPosition = {},
                .phase = phase};
    }
    // Drags the fingers across the slime for some frames at a speed in local units a frame.
    void Drag(std::initializer_list<int> fingers, int frames, float step, int firstFrame = 0) {
        // The position starts over every eight frames: at a step of 0.05 a finger runs from -0.6
        // to -0.25, then jumps back. Only frame 0 sends Began, so a later firstFrame carries on a
        // drag that is already under way.
        for (int frame = firstFrame; frame < firstFrame + frames; ++frame) {
            for (const int f : fingers)
                test.World().GetInput().QueueTouch(Finger(f, -0.6f + step * static_cast<float>(frame % 8),
                                                          frame == 0 ? TouchPhase::Began : TouchPhase::Moved));
            test.Step();
        }
    }
    void Lift(std::initializer_list<int> fingers) {
        for (const int f : fingers) test.World().GetInput().QueueTouch(Finger(f, 0, TouchPhase::Ended));
        test.Step();
    }
    // Keeps the order of Voices() without sorting, so comparing the list checks the order too.
    std::vector<int> Fingers() const {
        std::vector<int> fingers;
        for (const FingerVoices::Voice& voice : voices->Voices()) fingers.push_back(voice.finger);
        return fingers;
    }

    squish::testing::TestWorld test{FrameTime};
    squish::testing::SlimeScene scene;
    SlimesData catalogue;
    FingerVoices* voices = nullptr;
};

TEST_F(FingerVoicesTest, AFasterFingerSoundsLouderAndHigher) {
    Drag({0}, 12, 0.02f);
    // A copy, because this voice fades after the lift, before the two are compared.
    const FingerVoices::Voice slow = voices->Voices().at(0);
    Lift({0});
    // Forty frames are two thirds of a second, time for the lifted voice to go before the second
    // drag begins.
    test.Step(40);
    Drag({0}, 12, 0.08f);
    const FingerVoices::Voice fast = voices->Voices().at(0);
    EXPECT_GT(slow.volume, 0.0f);
    EXPECT_GT(fast.volume, slow.volume);
    EXPECT_GT(fast.pitch, slow.pitch);
    EXPECT_EQ(voices->voiceSources[0]->Volume(), fast.volume) << "the grain source plays what the voice says";
    EXPECT_EQ(voices->voiceSources[0]->Grains().size(), 1u) << "with the selected slime's grains";
}

TEST_F(FingerVoicesTest, EachFingerHasAVoiceThatFadesWithinHalfASecondOfLifting) {
    // Queued as 2, then 0, so the expected order cannot come from the order of the touches.
    Drag({2, 0}, 10, 0.05f);
    EXPECT_EQ(Fingers(), (std::vector<int>{0, 2})) << "sorted by finger";
    Lift({2});
    const float lifted = voices->Voices().at(1).volume;
    ASSERT_GT(lifted, 0.0f);
    float previous = lifted;
    int frames = 0;
    // The limit of 60 frames ends the loop if the voice never goes; the last check then fails on
    // two fingers instead of the test hanging.
    while (Fingers().size() == 2 && frames < 60) {
        test.World().GetInput().QueueTouch(Finger(0, 0, TouchPhase::Stationary));
        test.Step();
        ++frames;
        // Asked again after the step, which may have removed the second voice; index 1 would then
        // be out of range.
        if (Fingers().size() == 2) {
            EXPECT_LT(voices->Voices()[1].volume, previous);
            previous = voices->Voices()[1].volume;
        }
    }
    EXPECT_LE(static_cast<float>(frames) * FrameTime, FingerVoices::MaxReleaseSeconds + 1e-4f);
    EXPECT_EQ(Fingers(), (std::vector<int>{0})) << "a resting finger keeps its voice";
}

TEST_F(FingerVoicesTest, ARestingFingerKeepsASilentVoice) {
    Drag({0}, 10, 0.05f);
    for (int frame = 0; frame < 30; ++frame) {
        test.World().GetInput().QueueTouch(Finger(0, 0, TouchPhase::Stationary));
        test.Step();
    }
    ASSERT_EQ(Fingers(), (std::vector<int>{0}));
    EXPECT_EQ(voices->Voices()[0].volume, 0.0f);
    EXPECT_EQ(voices->voiceSources[0]->GrainRate(), 0.0f);
}

TEST_F(FingerVoicesTest, TenFingersSquishingAllocateNothing) {
    // Deduced as std::initializer_list<int>, which is what Drag takes.
    const auto all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A warm-up outside the count, so buffers can grow first. The counted drag goes on from frame
    // 30 and sends no new Began.
    Drag(all, 30, 0.05f);
    squish::testing::AllocationScope scope;
    Drag(all, 60, 0.05f, 30);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(Fingers().size(), 10u);
}

}  // namespace
