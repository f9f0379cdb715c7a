#include "engine/audio/PolyphaseInterpolator.h"

#include <cmath>

namespace engine {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double KaiserBeta = 6.0;
constexpr int HalfTaps = PolyphaseInterpolator::Taps / 2;

double BesselI0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

const PolyphaseInterpolator::Table& PolyphaseInterpolator::Coefficients() {
    static const Table table = [] {
        Table values{};
        for (int phase = 0; phase <= Phases; ++phase) {
            const double fraction = static_cast<double>(phase) / Phases;
            double sum = 0.0;
            for (int tap = 0; tap < Taps; ++tap) {
                // Tap t weighs the sample at floor(position) - HalfTaps + 1 + t.
                const double x = static_cast<double>(tap - HalfTaps + 1) - fraction;
                const double edge = x / HalfTaps;
                const double window = std::fabs(edge) >= 1.0
                                          ? 0.0
                                          : BesselI0(KaiserBeta * std::sqrt(1.0 - edge * edge)) / BesselI0(KaiserBeta);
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
    const Table& table = Coefficients();
    for (int i = 0; i < count; ++i) {
        const double at = position + step * i;
        const double whole = std::floor(at);
        const auto first = static_cast<std::int64_t>(whole) - HalfTaps + 1;
        const std::array<float, Taps>& taps = table[static_cast<std::size_t>((at - whole) * Phases + 0.5)];
        float sum = 0.0f;
        if (first >= 0 && first + Taps <= length) {
            for (int tap = 0; tap < Taps; ++tap) sum += samples[first + tap] * taps[tap];
        } else {
            for (int tap = 0; tap < Taps; ++tap) {
                const std::int64_t frame = first + tap;
                if (frame >= 0 && frame < length) sum += samples[frame] * taps[tap];
            }
        }
        values[i] = sum;
    }
}

}  // namespace engine
