#include "engine/audio/LiquidSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Pi = 3.14159265f;
// Bubbles are retuned as they rise every this many samples, not every sample: a rise is slow beside a cycle.
constexpr int RetuneEvery = 32;
// Minnaert: a bubble of diameter d mm in water rings near 6.5 kHz / d.
constexpr float MinnaertHzMillimetres = 6520.0f;
// Near a surface a bubble's pitch rises as it rings, by this factor of its damping.
constexpr float RiseFactor = 0.1f;
// One voice at full gain sits near -21 dBFS RMS: five together stay clear of the limiter most of the time.
constexpr float OutputLevel = 0.3f;

float DecayPerSample(float seconds, int sampleRate) {
    return std::exp(-1.0f / (seconds * static_cast<float>(sampleRate)));
}

}  // namespace

void LiquidSynth::BandPass::Tune(float centreHz, float q, int sampleRate) {
    const float nyquist = 0.5f * static_cast<float>(sampleRate);
    g = std::tan(Pi * std::min(centreHz, 0.95f * nyquist) / static_cast<float>(sampleRate));
    k = 1.0f / q;
}

float LiquidSynth::BandPass::Process(float input) {
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float v3 = input - ic2;
    const float v1 = a1 * (ic1 + g * v3);
    const float v2 = ic2 + g * v1;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    return v1 * k;  // unity gain at the centre
}

void LiquidSynth::Reset(std::uint32_t seed) {
    *this = LiquidSynth{};
    random = seed | 1u;
}

bool LiquidSynth::Due(float& untilNext, float perSecond, int sampleRate) {
    if (!(perSecond > 0.0f)) return false;
    untilNext -= perSecond / static_cast<float>(sampleRate);
    if (untilNext > 0.0f) return false;
    untilNext = -std::log(Unit() + 1e-7f);
    return true;
}

float LiquidSynth::Unit() {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return static_cast<float>(random >> 8) / static_cast<float>(1u << 24);
}

void LiquidSynth::Render(float* out, int frames, int channels, int sampleRate, const LiquidTexture& texture, float gain,
                         float left, float right) {
    frictionFilter.Tune(1200.0f + 6500.0f * texture.brightness, 0.8f, sampleRate);
    const float gainStep = frames > 0 ? (gain - lastGain) / static_cast<float>(frames) : 0.0f;
    const float frictionStep =
        frames > 0 ? (std::clamp(texture.friction, 0.0f, 1.0f) - frictionLevel) / static_cast<float>(frames) : 0.0f;
    for (int frame = 0; frame < frames; ++frame) {
        lastGain += gainStep;
        frictionLevel += frictionStep;
        const bool retune = ++sampleCount % RetuneEvery == 0;
        if (Due(untilBubble, texture.bubblesPerSecond, sampleRate))
            StartBubble(texture.bubblePitch, 0.6f, 5.0f, 0.5f + 0.5f * Unit(), sampleRate);
        const float value =
            OutputLevel * (RingBubbles(sampleRate, retune) + Friction(texture, frictionLevel) +
                           Crackle(texture, sampleRate) + Tear(texture, sampleRate) + Squelch(texture, sampleRate));
        float* target = out + static_cast<std::ptrdiff_t>(frame) * channels;
        if (channels == 1) {
            target[0] += value * lastGain;
        } else {
            target[0] += value * lastGain * left;
            target[1] += value * lastGain * right;
        }
    }
    lastGain = gain;
    frictionLevel = std::clamp(texture.friction, 0.0f, 1.0f);
}

void LiquidSynth::StartBubble(float pitch, float diameterMin, float diameterMax, float loudness, int sampleRate) {
    const auto free = std::find_if(bubbles.begin(), bubbles.end(), [](const Bubble& b) { return !b.active; });
    if (free == bubbles.end()) return;  // a full population: one bubble more is not heard
    // Log-uniform diameters: as many small bubbles as large ones in each octave.
    const float diameter = diameterMin * std::pow(diameterMax / diameterMin, Unit());
    const float frequency =
        std::min(MinnaertHzMillimetres / diameter * std::max(pitch, 0.1f), 0.42f * static_cast<float>(sampleRate));
    // Smaller bubbles ring higher and die faster (van den Doel's damping), and are quieter.
    const float damping = 0.043f * frequency + 0.0014f * std::pow(frequency, 1.5f);
    Bubble& bubble = *free;
    bubble = Bubble{.real = 0.0f,
                    .imaginary = 0.0f,
                    .frequency = frequency,
                    .rise = RiseFactor * damping * frequency,
                    .decay = std::exp(-damping / static_cast<float>(sampleRate)),
                    .active = true};
    // Starts at a zero crossing moving up, so an onset has no step.
    bubble.real = loudness * std::sqrt(diameter / diameterMax);
    Retune(bubble, 0.0f, sampleRate);
}

void LiquidSynth::Retune(Bubble& bubble, float seconds, int sampleRate) {
    bubble.frequency = std::min(bubble.frequency + bubble.rise * seconds, 0.45f * static_cast<float>(sampleRate));
    const float turn = 2.0f * Pi * bubble.frequency / static_cast<float>(sampleRate);
    bubble.turnReal = bubble.decay * std::cos(turn);
    bubble.turnImaginary = bubble.decay * std::sin(turn);
}

float LiquidSynth::RingBubbles(int sampleRate, bool retune) {
    float sum = 0.0f;
    const float retuneSeconds = static_cast<float>(RetuneEvery) / static_cast<float>(sampleRate);
    for (Bubble& bubble : bubbles) {
        if (!bubble.active) continue;
        const float real = bubble.real * bubble.turnReal - bubble.imaginary * bubble.turnImaginary;
        bubble.imaginary = bubble.real * bubble.turnImaginary + bubble.imaginary * bubble.turnReal;
        bubble.real = real;
        sum += bubble.imaginary;
        if (std::fabs(bubble.real) + std::fabs(bubble.imaginary) < 1e-4f) bubble.active = false;
        if (retune) Retune(bubble, retuneSeconds, sampleRate);
    }
    return sum;
}

float LiquidSynth::Friction(const LiquidTexture& texture, float level) {
    if (level <= 0.0f && texture.friction <= 0.0f) return 0.0f;
    // A sticky slide: the noise catches and lets go, so it is gated at random rather than smooth.
    const float grip = Unit() < 0.35f ? 1.0f : 0.35f;
    return frictionFilter.Process(Noise()) * level * grip * 0.9f;
}

float LiquidSynth::Crackle(const LiquidTexture& texture, int sampleRate) {
    if (Due(untilCrackle, texture.cracklesPerSecond, sampleRate)) {
        crackleEnvelope = 0.4f + 0.6f * Unit();
        crackleDecay = DecayPerSample(0.0002f + 0.0006f * Unit(), sampleRate);
        crackleFilter.Tune(3500.0f + 6000.0f * Unit(), 2.5f, sampleRate);
    }
    if (crackleEnvelope < 1e-4f) return 0.0f;
    const float value = crackleFilter.Process(Noise() * crackleEnvelope);
    crackleEnvelope *= crackleDecay;
    return value * 1.6f;
}

float LiquidSynth::Tear(const LiquidTexture& texture, int sampleRate) {
    if (Due(untilTear, texture.tearsPerSecond, sampleRate) && tearEnvelope < 0.05f) {
        tearEnvelope = 0.5f + 0.5f * Unit();
        tearDecay = DecayPerSample(0.012f + 0.035f * Unit(), sampleRate);
        tearFilter.Tune(700.0f + 2300.0f * Unit(), 1.8f, sampleRate);
    }
    if (tearEnvelope < 1e-4f) return 0.0f;
    // Torn strands let go one by one: the burst is rough, not a smooth hiss.
    const float strands = Unit() < 0.25f ? 1.0f : 0.15f;
    const float value = tearFilter.Process(Noise() * strands) * tearEnvelope;
    tearEnvelope *= tearDecay;
    return value * 1.4f;
}

float LiquidSynth::Squelch(const LiquidTexture& texture, int sampleRate) {
    if (Due(untilSquelch, texture.popsPerSecond, sampleRate) && thumpLevel < 0.01f) {
        thumpFrequency = 90.0f + 90.0f * Unit();
        thumpLevel = 0.5f + 0.3f * Unit();
        thumpPhase = 0.0f;
        thumpDecay = DecayPerSample(0.025f, sampleRate);
        const int burst = 3 + static_cast<int>(Unit() * 4.0f);
        for (int i = 0; i < burst; ++i) StartBubble(texture.bubblePitch, 1.5f, 5.0f, 0.4f + 0.4f * Unit(), sampleRate);
    }
    if (thumpLevel < 1e-4f) return 0.0f;
    thumpPhase += 2.0f * Pi * thumpFrequency / static_cast<float>(sampleRate);
    if (thumpPhase > 2.0f * Pi) thumpPhase -= 2.0f * Pi;
    // The thump falls in pitch as the mass settles.
    thumpFrequency *= 1.0f - 6.0f / static_cast<float>(sampleRate);
    thumpLevel *= thumpDecay;
    return std::sin(thumpPhase) * thumpLevel;
}

}  // namespace engine
