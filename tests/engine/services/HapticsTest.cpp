/*
 * Checks which haptic pulses get through and what then reaches the device. Each test asks the
 * world's haptics service for pulses and steps the world in between, because the gap between
 * pulses is measured in world time. The answers and the service's own count are compared with what
 * a recording device received.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/Haptics.h"
#include "tests/support/TestWorld.h"

namespace {

struct RecordingDevice : engine::HapticsDevice {
    struct Sent {
        float strength;
        int milliseconds;
    };
    std::vector<Sent> sent;
    void Pulse(float strength, int milliseconds) override { sent.push_back({strength, milliseconds}); }
};

TEST(Haptics, SendsScaledPulsesOnlyWhileEnabledAndCountsThemWithOrWithoutADevice) {
    squish::testing::TestWorld test{0.02f};
    auto& haptics = test.World().Get<engine::Haptics>();
    EXPECT_FALSE(haptics.Pulse(1.0f, 20)) << "off until switched on";
    haptics.SetEnabled(true);
    EXPECT_TRUE(haptics.Pulse(1.0f, 20)) << "no device: counted all the same";
    RecordingDevice device;
    haptics.SetDevice(&device);
    haptics.SetStrength(0.5f);
    // Three frames of 20 ms make 60 ms, more than the 45 ms gap.
    test.Step(3);  // past the gap after the last pulse
    EXPECT_TRUE(haptics.Pulse(0.6f, 500));
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_FLOAT_EQ(device.sent[0].strength, 0.3f) << "the setting's strength scales every pulse";
    EXPECT_EQ(device.sent[0].milliseconds, engine::Haptics::LongestPulseMilliseconds) << "a tick, never a buzz";
    test.Step(3);
    EXPECT_FALSE(haptics.Pulse(0.0f, 20)) << "nothing to feel";
    haptics.SetEnabled(false);
    test.Step(5);
    EXPECT_FALSE(haptics.Pulse(1.0f, 20));
    // The pulse before a device was set and the one at 0.6; refused pulses are not counted.
    EXPECT_EQ(haptics.PulsesSent(), 2u);
    // The device is declared after the world and so is destroyed first; the service must not keep
    // pointing at it.
    haptics.SetDevice(nullptr);
}

TEST(Haptics, PulsesCloserThanTheGapAreDroppedSoATextureDoesNotBlurIntoABuzz) {
    squish::testing::TestWorld test{0.01f};  // frames of 10 ms
    auto& haptics = test.World().Get<engine::Haptics>();
    haptics.SetEnabled(true);
    int sent = 0;
    // Pulses go out at frames 0, 5, 10 and so on up to 95: four frames after a pulse only 40 ms
    // have passed.
    for (int frame = 0; frame < 100; ++frame) {  // one second, a pulse asked for every frame
        if (haptics.Pulse(0.5f, 10)) ++sent;
        test.Step();
    }
    EXPECT_EQ(sent, 20) << "one every 50 ms, the first frame after each gap of 45 ms";
    EXPECT_EQ(haptics.PulsesSent(), 20u);
}

}  // namespace
