#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/AudioDevice.h"
#include "tests/support/TestWorld.h"

namespace {

// The driver is chosen when the audio system starts, so each test names its own before opening.
void UseDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }

TEST(AudioDevice, DummyDriverOpensInFloatAndPullsFromTheMixer) {
    UseDriver("dummy");
    squish::testing::TestWorld test;
    auto& mixer = test.World().Get<engine::AudioMixer>();
    engine::AudioSource* source = nullptr;
    test.Load(
        [&](engine::World& world) { source = &world.CreateGameObject("speaker").AddComponent<engine::AudioSource>(); });
    source->SetClip(engine::AudioClip::Create("tone", 22050, 1, std::vector<float>(22050, 0.5f)));
    source->SetLoop(true);
    source->Play();

    engine::AudioDevice device(mixer);
    ASSERT_TRUE(device.IsOpen());
    EXPECT_EQ(mixer.OutputSampleRate(), device.SampleRate());
    EXPECT_EQ(mixer.OutputChannels(), device.Channels());
    // The device's thread pulls on its own schedule: the game goes on changing sources until it has.
    while (device.FramesPulled() == 0) {
        test.Step();
        source->SetVolume(source->Volume() > 0.5f ? 0.2f : 0.9f);
        std::this_thread::yield();
    }
}

TEST(AudioDevice, AMissingDriverLeavesTheRunSilentWithAWarning) {
    UseDriver("no-such-driver");
    squish::testing::TestWorld test;
    engine::AudioDevice device(test.World().Get<engine::AudioMixer>());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(test.Log().Contains("No sound"));
}

}  // namespace
