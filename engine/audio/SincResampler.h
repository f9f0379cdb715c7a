#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// Reads a clip between its samples without imaging or aliasing: a Kaiser-windowed sinc, tabulated once,
// whose cut-off sits just under the lower of the clip's and the output's Nyquist frequencies. Reading at
// `step` clip frames an output frame widens the kernel by step when step > 1, so a sound played faster loses
// what would fold back rather than folding it. Reading on a frame at step 1 is the frame itself.
class SincResampler {
public:
    static constexpr int HalfTaps = 16;     // zero crossings each side at a step of 1 or less
    static constexpr int TableSteps = 256;  // table points per zero crossing
    static constexpr float CutOff = 0.92f;  // of the lower Nyquist frequency
    static constexpr double NearEnoughFrames = 1e-3;

    // The clip's channel at a fractional frame; a looping clip wraps, one that doesn't reads silence outside.
    static float Read(const AudioClip& clip, double position, int channel, double step, bool loop);
    // The whole clip read at another rate, once, as a new clip of that rate.
    static AudioClipRef Convert(const AudioClip& clip, int rate);
    // How much of the Nyquist frequency at `rate` the clip's sound fills once converted to it.
    static float BandwidthAt(const AudioClip& clip, int rate);

private:
    static const std::array<float, HalfTaps * TableSteps + 2>& Table();
    static float Kernel(float x);
};

}  // namespace engine
