#pragma once

#include <cstdint>

#include "engine/scene/Subsystem.h"
#include "engine/services/HapticsDevice.h"

namespace engine {

class World;

// Short vibration pulses for what the hand does. The game asks for a pulse with a strength (0..1 of the
// setting's) and a length; while enabled, each one is sent to the platform's device, if any, and counted
// whether a device took it or not. Pulses closer together than MinimumGapSeconds of the audio clock are
// dropped: pulses that follow a texture would otherwise blur into one buzz.
class Haptics : public Subsystem {
public:
    static constexpr double MinimumGapSeconds = 0.045;
    static constexpr int LongestPulseMilliseconds = 60;

    explicit Haptics(World& world) : world(world) {}

    void SetEnabled(bool value) { enabled = value; }
    bool Enabled() const { return enabled; }
    // The setting's strength, 0..1, which every pulse is scaled by.
    void SetStrength(float value);
    float Strength() const { return strength; }
    // The backend's device, or null: the backend outlives its use here and takes it away before it goes.
    void SetDevice(HapticsDevice* value) { device = value; }

    // True when the pulse was sent (enabled, strong enough, not too soon after the last).
    bool Pulse(float pulseStrength, int milliseconds);
    // Pulses sent since the run began.
    std::uint64_t PulsesSent() const { return pulsesSent; }

private:
    World& world;
    HapticsDevice* device = nullptr;
    bool enabled = false;
    float strength = 1.0f;
    std::uint64_t pulsesSent = 0;
    double lastPulse = -1.0;
};

}  // namespace engine
