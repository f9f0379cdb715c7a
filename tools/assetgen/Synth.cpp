/*
 * Builds mono float sounds from sine tones and filtered noise: a looping squish, short grains, a
 * level-up chime and a click. Each generator fills a buffer and ends with Normalize, so the gains
 * inside set the balance between layers while the final peak is fixed. The squish and the grains
 * draw from a generator seeded by the caller, so the order of draws is part of the result: adding
 * or moving one changes the sound of a given seed.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace assetgen {
namespace {

constexpr float Pi = 3.14159265f;

// Two-pole resonant band-pass, enough to shape noise into wet, vowel-like squelches.
class BandPass {
public:
    float Process(float input, float centreHz, float q) {
        // Coefficients are worked out anew for each sample while the history carries on, so the
        // centre can sweep without restarting the filter. Streams that run side by side need an
        // instance each, and q must be above zero.
        const float w = 2.0f * Pi * centreHz / SampleRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
        const float y = (b0 * input + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = input;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer has no peak to scale by and stays silent.
    if (loudest > 0.0f)
        for (float& s : samples) s *= peak / loudest;
}

}  // namespace

std::vector<float> SynthesizeSquishLoop(const SquishVoice& voice, float seconds) {
    std::mt19937 random(voice.seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int count = static_cast<int>(seconds * SampleRate);
    // A tenth of a second, 2205 samples. The loop must be at least this long, because the fold
    // below rewrites that many samples at its head.
    const int fade = SampleRate / 10;
    // Render a longer stretch and fold its tail over its head, so the loop has no seam.
    std::vector<float> raw(static_cast<std::size_t>(count + fade));
    BandPass low, high;
    float bubblePhase = 0.0f, bubbleFreq = 0.0f, bubbleAmp = 0.0f;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float wobble = 0.5f + 0.5f * std::sin(2 * Pi * (1.3f * voice.pitch) * t + std::sin(2 * Pi * 0.37f * t));
        // At pitch 1 and brightness 0.5 the centre sweeps between 280 and 730 Hz as wobble goes
        // from 0 to 1.
        const float centre = (280.0f + 900.0f * wobble * voice.brightness) * voice.pitch;
        float s = low.Process(noise(random), centre, 4.0f) * 0.8f;
        s += high.Process(noise(random), centre * 3.1f, 8.0f) * 0.25f * voice.brightness;
        // One bubble sounds at a time: a new one may start only once the last has decayed below
        // 0.01, which takes about a quarter of a second from full level. The chance is per sample,
        // so wetness 0.5 gives about 6 starts a second of waiting.
        if (bubbleAmp < 0.01f && unit(random) < voice.wetness * 12.0f / SampleRate) {
            bubbleFreq = (500.0f + 900.0f * unit(random)) * voice.pitch;
            bubbleAmp = 0.6f + 0.4f * unit(random);
        }
        // Summing the phase step by step keeps the sine continuous while the frequency drifts or
        // jumps to a new bubble.
        bubblePhase += 2 * Pi * bubbleFreq / SampleRate;
        bubbleFreq *= 1.00012f;  // popping bubbles rise in pitch
        s += std::sin(bubblePhase) * bubbleAmp * 0.5f;
        bubbleAmp *= 0.9992f;
        raw[i] = s * (0.75f + 0.25f * wobble);
    }
    std::vector<float> loop(raw.begin(), raw.begin() + count);
    for (int i = 0; i < fade; ++i) {
        // At i = 0 the weight is 0, so the loop opens with raw[count], the sample that followed
        // its last one. By the end of the fade the head is back to its own samples.
        const float w = static_cast<float>(i) / fade;
        loop[static_cast<std::size_t>(i)] =
            loop[static_cast<std::size_t>(i)] * w + raw[static_cast<std::size_t>(count + i)] * (1 - w);
    }
    Normalize(loop, 0.6f);
    return loop;
}

std::vector<float> SynthesizeGrain(GrainKind kind, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const float seconds = kind == GrainKind::Pop ? 0.03f : kind == GrainKind::Crackle ? 0.045f : 0.07f;
    std::vector<float> samples(static_cast<std::size_t>(seconds * SampleRate), 0.0f);
    if (kind == GrainKind::Crackle) {
        // A few tiny snaps of bright noise, close together.
        BandPass snap;
        const int snaps = 3 + static_cast<int>(unit(random) * 4.0f);
        for (int n = 0; n < snaps; ++n) {
            // Snaps start within the first 70% of the grain, which leaves room for their decay,
            // and they add up where they overlap.
            const auto start = static_cast<std::size_t>(unit(random) * 0.7f * static_cast<float>(samples.size()));
            const float loudness = 0.4f + 0.6f * unit(random);
            for (std::size_t i = start; i < samples.size(); ++i) {
                const float t = static_cast<float>(i - start) / SampleRate;
                samples[i] +=
                    snap.Process(noise(random), 3500.0f + 2500.0f * loudness, 2.0f) * loudness * std::exp(-t * 900.0f);
            }
        }
    } else {
        // A pop falls in pitch as it bursts; a bubble rises as it closes.
        const bool pop = kind == GrainKind::Pop;
        const float from = pop ? 700.0f + 500.0f * unit(random) : 350.0f + 250.0f * unit(random);
        const float to = pop ? from * 0.45f : from * (2.2f + unit(random));
        float phase = 0.0f;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(samples.size());
            // The frequency glides linearly, so it is integrated into the phase; multiplying the
            // current frequency by time would bend the glide.
            phase += 2 * Pi * (from + (to - from) * t) / SampleRate;
            samples[i] = std::sin(phase) * std::exp(-t * (pop ? 6.0f : 3.0f));
        }
    }
    // Raised-cosine edges: silent at both ends, whatever the grain's middle does.
    const std::size_t attack = SampleRate / 1000, release = SampleRate / 200;
    // This needs a grain of at least 110 samples, the release length; the shortest kind, the pop,
    // has about 661.
    for (std::size_t i = 0; i < attack; ++i) samples[i] *= 0.5f - 0.5f * std::cos(Pi * static_cast<float>(i) / attack);
    for (std::size_t i = 0; i < release; ++i)
        samples[samples.size() - 1 - i] *= 0.5f - 0.5f * std::cos(Pi * static_cast<float>(i) / release);
    // Quiet enough that several fingers' grains overlap with room to spare before the mixer's limiter.
    Normalize(samples, 0.35f);
    return samples;
}

std::vector<float> SynthesizeLevelUp() {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    const int noteLength = SampleRate / 8;
    std::vector<float> samples(static_cast<std::size_t>(noteLength * 6), 0.0f);
    for (int n = 0; n < 4; ++n) {
        const int start = n * noteLength;
        // Notes start one length apart but ring for two, so neighbours overlap; the last starts at
        // length 3 and rings for three, ending exactly with the six-length buffer.
        const int length = n == 3 ? noteLength * 3 : noteLength * 2;
        for (int i = 0; i < length && start + i < static_cast<int>(samples.size()); ++i) {
            const float t = static_cast<float>(i) / SampleRate;
            const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * (n == 3 ? 3.0f : 8.0f));
            const float tone = std::sin(2 * Pi * notes[n] * t) + 0.3f * std::sin(4 * Pi * notes[n] * t);
            samples[static_cast<std::size_t>(start + i)] += tone * envelope;
        }
    }
    Normalize(samples, 0.7f);
    return samples;
}

std::vector<float> SynthesizeClick() {
    std::vector<float> samples(static_cast<std::size_t>(SampleRate / 20));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        // The phase is quadratic in time, so the pitch falls as 1800 * (1 - 12t): from 1800 Hz to
        // about 720 Hz at the end of the 50 ms.
        samples[i] = std::sin(2 * Pi * 1800.0f * t * (1.0f - t * 6.0f)) * std::exp(-t * 90.0f);
    }
    Normalize(samples, 0.5f);
    return samples;
}

}  // namespace assetgen
