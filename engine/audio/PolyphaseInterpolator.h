#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Reads between the samples of an oversampled mono sound, one whose content fills at most MaxBandwidth of its
// Nyquist frequency, as a grain converted once to the output's rate is: with room above the content, eight taps of
// a Kaiser-windowed sinc keep images about 60 dB down, where a sound filling its whole band needs SincResampler's
// thirty-two. The taps are tabulated for Phases positions between two samples, each read taking the nearest.
// Reading at `step` samples an output frame scales the content by step, so it suits steps that keep it below
// MaxPitchedBandwidth of the Nyquist frequency; nothing then folds back, and no filter has to widen.
class PolyphaseInterpolator {
public:
    static constexpr int Taps = 8;
    static constexpr int PhaseBits = 10;
    static constexpr int Phases = 1 << PhaseBits;
    static constexpr float MaxBandwidth = 0.5f;
    static constexpr float MaxPitchedBandwidth = 0.9f;

    // Whether a sound filling `bandwidth` of its Nyquist frequency reads well here at step.
    static bool Suits(float bandwidth, double step) {
        return bandwidth <= MaxBandwidth && bandwidth * step <= MaxPitchedBandwidth;
    }
    // count readings of the sound, from position on, step samples apart, into values; silence outside its length.
    static void ReadBlock(const float* samples, std::int64_t length, double position, double step, float* values,
                          int count);

private:
    // Readings whose taps all fall inside the sound, from a position at least HalfTaps - 1 in.
    static void ReadInside(const float* samples, double position, double step, float* values, int count);
    static float ReadAtEdge(const float* samples, std::int64_t length, double position);
    using Table = std::array<std::array<float, Taps>, Phases + 1>;
    static const Table& Coefficients();
};

}  // namespace engine
