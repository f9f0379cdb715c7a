#pragma once

#include "engine/services/HapticsDevice.h"

namespace engine {

// The platform's vibrator behind engine::Haptics: on a desktop the rumble of the first game controller or
// haptic device SDL finds (none: nothing to pulse), in the browser navigator.vibrate (which phones' browsers
// honour after a touch, and others ignore). See PlatformHaptics.cpp and web/PlatformHaptics.cpp.
class PlatformHaptics : public HapticsDevice {
public:
    PlatformHaptics();
    ~PlatformHaptics() override;
    PlatformHaptics(const PlatformHaptics&) = delete;
    PlatformHaptics& operator=(const PlatformHaptics&) = delete;

    void Pulse(float strength, int milliseconds) override;

private:
    // The platform's handle, when it has one; the browser's vibrator needs none.
    [[maybe_unused]] void* device = nullptr;
};

}  // namespace engine
