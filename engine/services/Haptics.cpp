/*
 * Turns pulse requests into bounded, rate-limited device calls, timed by the world's unscaled
 * clock.
 */
#include "engine/services/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace engine {

void Haptics::SetStrength(float value) { strength = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

bool Haptics::Pulse(float pulseStrength, int milliseconds) {
    // A non-finite request becomes 0 and is dropped below.
    const float scaled = strength * (std::isfinite(pulseStrength) ? std::clamp(pulseStrength, 0.0f, 1.0f) : 0.0f);
    if (!enabled || scaled <= 0.0f || milliseconds <= 0) return false;
    const double now = world.GetTime().UnscaledTime();
    // Dropped pulses leave lastPulse alone: of requests at 1.00, 1.03 and 1.06 s, the second is
    // dropped and the third goes out.
    if (lastPulse >= 0.0 && now - lastPulse < MinimumGapSeconds) return false;
    lastPulse = now;
    ++pulsesSent;
    if (device) device->Pulse(scaled, std::min(milliseconds, LongestPulseMilliseconds));
    return true;
}

}  // namespace engine
