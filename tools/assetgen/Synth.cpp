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

// A bed of wet noise, steady in level: nothing in it stands out to be heard again as the mixer crossfades it
// into itself at random places. Its colour comes from the slime (a stiff one brighter, a wet one with more
// gurgle); the finger voices put the events on top.
std::vector<float> SynthesizeSquishLoop(const SquishVoice& voice, float seconds) {
    std::mt19937 random(voice.seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const int count = static_cast<int>(seconds * SampleRate);
    const int fade = SampleRate / 10;
    // Render a longer stretch and fold its tail over its head, so the loop has no seam.
    std::vector<float> raw(static_cast<std::size_t>(count + fade));
    BandPass body, gurgle, sheen;
    const float centre = (300.0f + 700.0f * voice.brightness) * voice.pitch;
    // A slow random walk of the level, a decibel or so: a living bed without a beat.
    float drift = 0.0f;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        drift = std::clamp(drift + noise(random) * 0.002f, -0.12f, 0.12f);
        float s = body.Process(noise(random), centre, 1.2f) * 0.8f;
        s += gurgle.Process(noise(random), centre * 2.3f, 5.0f) * 0.35f * voice.wetness;
        s += sheen.Process(noise(random), std::min(centre * 6.0f, 9000.0f), 1.5f) * 0.2f * voice.brightness;
        raw[i] = s * (1.0f + drift);
    }
    std::vector<float> loop(raw.begin(), raw.begin() + count);
    for (int i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / fade;
        loop[static_cast<std::size_t>(i)] =
            loop[static_cast<std::size_t>(i)] * w + raw[static_cast<std::size_t>(count + i)] * (1 - w);
    }
    // A bed under the finger voices, which carry the squish's events and most of its loudness.
    Normalize(loop, 0.16f);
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

std::vector<float> SynthesizeLevelUpFanfare() {
    struct Note {
        float start, length, hz;
    };
    // G4 C5 E5, then G5 held over a C major chord.
    const Note notes[] = {{0.00f, 0.12f, 392.0f},  {0.13f, 0.12f, 523.25f}, {0.26f, 0.12f, 659.25f},
                          {0.39f, 0.85f, 783.99f}, {0.39f, 0.85f, 523.25f}, {0.39f, 0.85f, 659.25f}};
    const float total = 1.3f;
    std::vector<float> samples(static_cast<std::size_t>(total * InterfaceSampleRate), 0.0f);
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.start * InterfaceSampleRate);
        const auto length = static_cast<std::size_t>(note.length * InterfaceSampleRate);
        for (std::size_t i = 0; i < length && first + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / InterfaceSampleRate;
            const float remaining = note.length - t;
            // A quick swell and a soft release, so neither end of a note clicks.
            const float envelope =
                std::min(1.0f, t * 60.0f) * std::min(1.0f, remaining * 25.0f) * (0.75f + 0.25f * std::exp(-t * 9.0f));
            // Brass-like: odd and even harmonics falling off, none above 12 kHz.
            float tone = 0.0f;
            for (int h = 1; h <= 8 && note.hz * static_cast<float>(h) < 12000.0f; ++h)
                tone += std::sin(2 * Pi * note.hz * static_cast<float>(h) * t) / static_cast<float>(h * h) *
                        (h == 1 ? 1.0f : 1.6f);
            samples[first + i] += tone * envelope;
        }
    }
    Normalize(samples, 0.5f);
    return samples;
}

std::vector<float> SynthesizeClick(int variant) {
    // The same soft tick a few per cent apart, so repeated taps don't sound like one sample again and again.
    const float pitches[ClickVariants] = {1.0f, 0.95f, 1.05f};
    const float pitch = pitches[std::clamp(variant, 0, ClickVariants - 1)];
    const auto count = static_cast<std::size_t>(InterfaceSampleRate * 0.04f);
    const auto fadeOut = static_cast<std::size_t>(InterfaceSampleRate * 0.008f);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / InterfaceSampleRate;
        samples[i] = std::sin(2 * Pi * 1600.0f * pitch * t * (1.0f - t * 6.0f)) * std::exp(-t * 110.0f) *
                     std::min(1.0f, t * 4000.0f);
    }
    // A raised-cosine tail that reaches zero on the last sample.
    for (std::size_t i = 0; i < fadeOut; ++i)
        samples[count - 1 - i] *= 0.5f - 0.5f * std::cos(Pi * static_cast<float>(i) / static_cast<float>(fadeOut));
    // About 6 dB under the squish voices' peaks: feedback, not the loudest thing in the toy.
    Normalize(samples, 0.25f);
    return samples;
}

}  // namespace assetgen
