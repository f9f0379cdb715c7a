#pragma once

namespace engine {

// The platform's side of Haptics: a vibrator, a game controller's rumble, the browser's navigator.vibrate. The
// backend installs one where the platform has one; without it the pulses are only counted.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    // One pulse now: strength 0..1, length in milliseconds. Returns at once.
    virtual void Pulse(float strength, int milliseconds) = 0;
};

}  // namespace engine
