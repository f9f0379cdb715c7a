/*
 * Reads a mono sound at evenly spaced fractional positions by weighing the eight samples around
 * each position with a row of a table built on first use. ReadBlock splits the readings into a run
 * at the start, an inner run and a run at the end. The inner run steps a fixed-point position
 * without bounds checks; the outer runs test each tap and count what lies outside the sound as
 * silence. Both take the row nearest to the position's fraction.
 */
#include "engine/audio/PolyphaseInterpolator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/KaiserWindow.h"

namespace engine {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double KaiserBeta = 6.0;
constexpr int HalfTaps = PolyphaseInterpolator::Taps / 2;

}  // namespace

const PolyphaseInterpolator::Table& PolyphaseInterpolator::Coefficients() {
    static const Table table = [] {
        Table values{};
        // The rows run from fraction 0 to fraction 1 inclusive, because ReadAtEdge can round up to
        // row Phases: a fraction of 0.9997 gives 1024.19, so row 1024.
        for (int phase = 0; phase <= Phases; ++phase) {
            const double fraction = static_cast<double>(phase) / Phases;
            double sum = 0.0;
            for (int tap = 0; tap < Taps; ++tap) {
                // Tap t weighs the sample at floor(position) - HalfTaps + 1 + t.
                const double x = static_cast<double>(tap - HalfTaps + 1) - fraction;
                const double window = KaiserWindow(x / HalfTaps, KaiserBeta);
                const double sinc = x == 0.0 ? 1.0 : std::sin(Pi * x) / (Pi * x);
                values[phase][tap] = static_cast<float>(sinc * window);
                sum += sinc * window;
            }
            // Unity gain at every phase, so a constant stays constant between its samples.
            for (float& value : values[phase]) value = static_cast<float>(value / sum);
        }
        return values;
    }();
    return table;
}

void PolyphaseInterpolator::ReadBlock(const float* samples, std::int64_t length, double position, double step,
                                      float* values, int count) {
    // The readings whose taps all fall inside the sound (with a reading to spare each side) take the plain loop.
    const auto inside = [count](double at) {
        // Clamped while still a double, since converting a value outside int's range is undefined.
        return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(count)));
    };
    // With position 0, step 1 and 100 samples, the inner run is readings 5 to 93, whose taps span
    // samples 2 to 97. The step must be above zero.
    const int firstInside = inside(std::ceil((HalfTaps - position) / step) + 1.0);
    // In a sound too short for an inner run the max leaves that run empty, and the two edge loops
    // still cover each reading once.
    const int lastInside =
        std::max(firstInside, inside(std::floor((static_cast<double>(length) - HalfTaps - 1 - position) / step) - 1.0));
    for (int i = 0; i < firstInside; ++i) values[i] = ReadAtEdge(samples, length, position + step * i);
    ReadInside(samples, position + step * firstInside, step, values + firstInside, lastInside - firstInside);
    for (int i = lastInside; i < count; ++i) values[i] = ReadAtEdge(samples, length, position + step * i);
}

void PolyphaseInterpolator::ReadInside(const float* samples, double position, double step, float* values, int count) {
    // In fixed point, 32 bits of fraction, offset by half a phase so that the top bits round to the nearest phase.
    constexpr double One = 4294967296.0;
    constexpr int PhaseShift = 32 - PhaseBits;
    // A fraction of 0.9997 carries into the whole part here and becomes phase 0 of the next
    // sample, so row Phases isn't needed. The position must not be negative, as the conversion is
    // to an unsigned type.
    auto at = static_cast<std::uint64_t>(position * One) + (std::uint64_t{1} << (PhaseShift - 1));
    const auto advance = static_cast<std::uint64_t>(step * One + 0.5);
    const Table& table = Coefficients();
    for (int i = 0; i < count; ++i, at += advance) {
        // At whole position 10 the taps cover samples 7 to 14. Nothing checks them here;
        // ReadBlock's split is what keeps them in range.
        const float* first = samples + (at >> 32) - (HalfTaps - 1);
        const std::array<float, Taps>& taps = table[(at >> PhaseShift) & (Phases - 1)];
        float sum = 0.0f;
        for (int tap = 0; tap < Taps; ++tap) sum += first[tap] * taps[tap];
        values[i] = sum;
    }
}

float PolyphaseInterpolator::ReadAtEdge(const float* samples, std::int64_t length, double position) {
    const double whole = std::floor(position);
    const auto first = static_cast<std::int64_t>(whole) - HalfTaps + 1;
    const std::array<float, Taps>& taps = Coefficients()[static_cast<std::size_t>((position - whole) * Phases + 0.5)];
    float sum = 0.0f;
    for (int tap = 0; tap < Taps; ++tap) {
        const std::int64_t frame = first + tap;
        if (frame >= 0 && frame < length) sum += samples[frame] * taps[tap];
    }
    return sum;
}

}  // namespace engine
