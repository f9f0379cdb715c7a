/*
 * Computes a clip's value between frames as a weighted sum of the frames around the position.
 * Kernel supplies the weights from a one-sided table built on first use, mirrored for negative
 * distances, and Read stretches it when the step is above 1. Convert calls Read for each output
 * frame and channel to build a whole new clip.
 */
#include "engine/audio/SincResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/KaiserWindow.h"

namespace engine {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double KaiserBeta = 8.0;  // about 80 dB down outside the pass band

}  // namespace

const std::array<float, SincResampler::HalfTaps * SincResampler::TableSteps + 2>& SincResampler::Table() {
    static const auto table = [] {
        // The last two entries, 4096 and 4097, stay zero, so the weight fades to nothing at the
        // sixteenth crossing and Kernel's upper neighbour is still inside the table.
        std::array<float, HalfTaps * TableSteps + 2> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double x = static_cast<double>(i) / TableSteps;  // in zero crossings of the unscaled sinc
            if (x >= HalfTaps) continue;
            const double window = KaiserWindow(x / HalfTaps, KaiserBeta);
            const double sinc = x == 0.0 ? 1.0 : std::sin(Pi * x * CutOff) / (Pi * x * CutOff);
            values[i] = static_cast<float>(CutOff * sinc * window);
        }
        return values;
    }();
    return table;
}

float SincResampler::Kernel(float x) {
    const float at = std::fabs(x) * TableSteps;
    const auto index = static_cast<std::size_t>(at);
    const auto& table = Table();
    if (index + 1 >= table.size()) return 0.0f;
    const float fraction = at - static_cast<float>(index);
    // A distance of 0.501 lands at 128.256, about a quarter of the way from entry 128 to entry
    // 129.
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

float SincResampler::Read(const AudioClip& clip, double position, int channel, double step, bool loop) {
    const std::int64_t length = clip.FrameCount();
    // Leaving early also keeps the remainders below from dividing by zero.
    if (length == 0) return 0.0f;
    // Positions come from clocks in seconds, a hair off whole frames: at the clip's own rate that is a frame.
    const double nearest = std::round(position);
    if (step == 1.0 && std::fabs(position - nearest) < NearEnoughFrames) {
        const auto frame = static_cast<std::int64_t>(nearest);
        if (frame >= 0 && frame < length) return clip.Sample(frame, channel);
        // The remainder keeps the sign of a negative frame, hence the second one: frame -1 of 100
        // becomes 99.
        if (loop) return clip.Sample(((frame % length) + length) % length, channel);
        return 0.0f;
    }
    const auto whole = static_cast<std::int64_t>(std::floor(position));
    const double widen = std::max(step, 1.0);
    // At step 2 the kernel is twice as wide, so it reaches 32 frames each side and distances are
    // halved before the table lookup.
    const auto reach = static_cast<std::int64_t>(std::ceil(HalfTaps * widen));
    const auto scale = static_cast<float>(1.0 / widen);
    float sum = 0.0f;
    for (std::int64_t frame = whole - reach + 1; frame <= whole + reach; ++frame) {
        std::int64_t at = frame;
        if (loop) {
            at %= length;
            if (at < 0) at += length;
        } else if (at < 0 || at >= length) {
            continue;
        }
        sum += clip.Sample(at, channel) * Kernel(static_cast<float>(static_cast<double>(frame) - position) * scale);
    }
    // A kernel widened by 2 sums to about twice as much, so the same scale brings the level back.
    return sum * scale;
}

AudioClipRef SincResampler::Convert(const AudioClip& clip, int rate) {
    const double step = static_cast<double>(clip.SampleRate()) / rate;
    // Rounded up so that a partial last step still gets a frame: 5 frames at step 2 give 3, read
    // at 0, 2 and 4.
    const auto frames = static_cast<std::int64_t>(std::ceil(static_cast<double>(clip.FrameCount()) / step));
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(frames * clip.Channels()));
    for (std::int64_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < clip.Channels(); ++channel)
            samples.push_back(Read(clip, static_cast<double>(frame) * step, channel, step, false));
    return AudioClip::Create(clip.Name(), rate, clip.Channels(), std::move(samples));
}

float SincResampler::BandwidthAt(const AudioClip& clip, int rate) {
    // A 24000 Hz clip converted to 48000 fills 0.46, within PolyphaseInterpolator's MaxBandwidth;
    // one converted to its own rate or a lower one fills 0.92.
    return CutOff * std::min(1.0f, static_cast<float>(clip.SampleRate()) / static_cast<float>(rate));
}

}  // namespace engine
