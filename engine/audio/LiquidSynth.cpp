#include "engine/audio/LiquidSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Pi = 3.14159265f;
// Minnaert: a bubble of diameter d mm in water rings near 6.5 kHz / d.
constexpr float MinnaertHzMillimetres = 6520.0f;
// Near a surface a bubble's pitch rises as it rings, by this factor of its damping.
constexpr float RiseFactor = 0.1f;
// One voice at full gain sits near -21 dBFS RMS: five together stay clear of the limiter most of the time.
constexpr float OutputLevel = 0.3f;
// The thump's pitch falls as the mass settles: by e to the minus this a second.
constexpr float ThumpFallPerSecond = 6.0f;

float DecayPerSample(float seconds, int sampleRate) {
    return std::exp(-1.0f / (seconds * static_cast<float>(sampleRate)));
}

// A rate a second as a chance a sample; anything not above zero (NaN too) is none.
float PerSample(float perSecond, int sampleRate) {
    return perSecond > 0.0f ? perSecond / static_cast<float>(sampleRate) : 0.0f;
}

// One random word's two parts: the top 24 bits as noise in -1..1, the low 8 choosing `high` with a chance of
// `chance` in 256 and `low` otherwise, in arithmetic: a branch on a coin toss is mispredicted half the time.
float NoiseOf(std::uint32_t word) {
    return static_cast<float>(word >> 8) * (2.0f / static_cast<float>(1u << 24)) - 1.0f;
}
float ChanceOf(std::uint32_t word, std::uint32_t chance, float high, float low) {
    // The subtraction wraps below zero exactly when the byte is under the chance: its top bit is the choice, which
    // no compiler turns back into a branch as it may a comparison.
    const std::uint32_t below = ((word & 0xffu) - chance) >> 31;
    return low + (high - low) * static_cast<float>(below);
}

}  // namespace

void LiquidSynth::BandPass::Tune(float centreHz, float q, int sampleRate) {
    const float nyquist = 0.5f * static_cast<float>(sampleRate);
    const float turn = 2.0f * Pi * std::min(centreHz, 0.95f * nyquist) / static_cast<float>(sampleRate);
    const float alpha = std::sin(turn) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    a1 = -2.0f * std::cos(turn) / a0;
    a2 = (1.0f - alpha) / a0;
}

void LiquidSynth::Reset(std::uint32_t seed) {
    *this = LiquidSynth{};
    random = seed | 1u;
}

std::uint32_t LiquidSynth::NextRandom(std::uint32_t word) {
    word ^= word << 13;
    word ^= word >> 17;
    word ^= word << 5;
    return word;
}

int LiquidSynth::NextEvent(float& untilNext, float perSample, int from, int count) {
    if (!(perSample > 0.0f)) return count;
    const int left = count - from;
    // Each sample uses up perSample of the events expected before the next: it falls on the one that reaches zero.
    const float samples = std::ceil(untilNext / perSample);
    if (samples > static_cast<float>(left)) {
        untilNext -= perSample * static_cast<float>(left);
        return count;
    }
    untilNext = -std::log(Unit() + 1e-7f);
    return from + std::max(static_cast<int>(samples), 1) - 1;
}

void LiquidSynth::Render(float* out, int frames, int channels, int sampleRate, const LiquidTexture& texture, float gain,
                         float left, float right) {
    frictionFilter.Tune(1200.0f + 6500.0f * texture.brightness, 0.8f, sampleRate);
    const EventRates rates{.bubbles = PerSample(texture.bubblesPerSecond, sampleRate),
                           .crackles = PerSample(texture.cracklesPerSecond, sampleRate),
                           .tears = PerSample(texture.tearsPerSecond, sampleRate),
                           .squelches = PerSample(texture.popsPerSecond, sampleRate)};
    const float friction = std::clamp(texture.friction, 0.0f, 1.0f);
    const float gainStep = frames > 0 ? (gain - lastGain) / static_cast<float>(frames) : 0.0f;
    const float frictionStep = frames > 0 ? (friction - frictionLevel) / static_cast<float>(frames) : 0.0f;
    std::array<float, BlockFrames> block;
    for (int done = 0; done < frames; done += BlockFrames) {
        const int count = std::min(BlockFrames, frames - done);
        std::fill(block.begin(), block.begin() + count, 0.0f);
        RenderBlock(block.data(), count, sampleRate, texture, rates, frictionStep);
        MixBlock(block.data(), count, out + static_cast<std::ptrdiff_t>(done) * channels, channels, gainStep, left,
                 right);
    }
    lastGain = gain;
    frictionLevel = friction;
}

void LiquidSynth::MixBlock(const float* block, int count, float* out, int channels, float gainStep, float left,
                           float right) {
    // The gliding gain in a local, which the output cannot alias.
    float gain = lastGain;
    if (channels == 1) {
        for (int i = 0; i < count; ++i) {
            gain += gainStep;
            out[i] += OutputLevel * block[i] * gain;
        }
    } else {
        for (int i = 0; i < count; ++i, out += channels) {
            gain += gainStep;
            const float value = OutputLevel * block[i] * gain;
            out[0] += value * left;
            out[1] += value * right;
        }
    }
    lastGain = gain;
}

void LiquidSynth::RenderBlock(float* block, int count, int sampleRate, const LiquidTexture& texture,
                              const EventRates& rates, float frictionStep) {
    // At most one event of a kind on a sample: the search for the next starts on the sample after.
    for (int at = 0; (at = NextEvent(untilBubble, rates.bubbles, at, count)) < count; ++at)
        StartBubble(texture.bubblePitch, 0.6f, 5.0f, 0.5f + 0.5f * Unit(), sampleRate, at);
    AddSquelches(block, count, texture, rates.squelches, sampleRate);
    RingBubbles(block, count, sampleRate);
    AddFriction(block, count, frictionStep);
    AddCrackle(block, count, rates.crackles, sampleRate);
    AddTears(block, count, rates.tears, sampleRate);
}

void LiquidSynth::StartBubble(float pitch, float diameterMin, float diameterMax, float loudness, int sampleRate,
                              int delay) {
    const auto free = std::find_if(bubbles.begin(), bubbles.end(), [](const Bubble& b) { return !b.active; });
    if (free == bubbles.end()) return;  // a full population: one bubble more is not heard
    // Log-uniform diameters: as many small bubbles as large ones in each octave.
    const float diameter = diameterMin * std::pow(diameterMax / diameterMin, Unit());
    const float frequency =
        std::min(MinnaertHzMillimetres / diameter * std::max(pitch, 0.1f), 0.42f * static_cast<float>(sampleRate));
    // Smaller bubbles ring higher and die faster (van den Doel's damping), and are quieter.
    const float damping = 0.043f * frequency + 0.0014f * std::pow(frequency, 1.5f);
    Bubble& bubble = *free;
    // Starts at a zero crossing moving up, so an onset has no step.
    bubble = Bubble{.real = loudness * std::sqrt(diameter / diameterMax),
                    .imaginary = 0.0f,
                    .frequency = frequency,
                    .rise = RiseFactor * damping * frequency,
                    .decay = std::exp(-damping / static_cast<float>(sampleRate)),
                    .delay = delay,
                    .active = true};
    Retune(bubble, 0.0f, sampleRate);
}

void LiquidSynth::Retune(Bubble& bubble, float seconds, int sampleRate) {
    bubble.frequency = std::min(bubble.frequency + bubble.rise * seconds, 0.45f * static_cast<float>(sampleRate));
    const float turn = 2.0f * Pi * bubble.frequency / static_cast<float>(sampleRate);
    bubble.turnReal = bubble.decay * std::cos(turn);
    bubble.turnImaginary = bubble.decay * std::sin(turn);
}

void LiquidSynth::RingBubbles(float* block, int count, int sampleRate) {
    std::array<Bubble*, MaxBubbles> ringing{};
    int ringingCount = 0;
    for (Bubble& bubble : bubbles) {
        if (!bubble.active) continue;
        if (bubble.delay > 0) {
            RingFromDelay(bubble, block, count);
        } else {
            ringing[static_cast<std::size_t>(ringingCount++)] = &bubble;
        }
    }
    for (int first = 0; first < ringingCount; first += 4)
        RingTogether(ringing.data() + first, std::min(4, ringingCount - first), block, count);
    // A rise is slow beside a cycle: the bubbles are retuned once a block.
    for (Bubble& bubble : bubbles) {
        if (!bubble.active) continue;
        const float seconds = static_cast<float>(count - bubble.delay) / static_cast<float>(sampleRate);
        bubble.delay = 0;
        bubble.active = std::fabs(bubble.real) + std::fabs(bubble.imaginary) >= 1e-4f;
        if (bubble.active) Retune(bubble, seconds, sampleRate);
    }
}

void LiquidSynth::RingTogether(Bubble* const* group, int size, float* block, int count) {
    // Missing members of the group ring at zero.
    std::array<float, 4> real{}, imaginary{}, turnReal{}, turnImaginary{};
    for (int k = 0; k < size; ++k) {
        const auto at = static_cast<std::size_t>(k);
        real[at] = group[k]->real;
        imaginary[at] = group[k]->imaginary;
        turnReal[at] = group[k]->turnReal;
        turnImaginary[at] = group[k]->turnImaginary;
    }
    for (int i = 0; i < count; ++i) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < 4; ++k) {
            const float turned = real[k] * turnReal[k] - imaginary[k] * turnImaginary[k];
            imaginary[k] = real[k] * turnImaginary[k] + imaginary[k] * turnReal[k];
            real[k] = turned;
            sum += imaginary[k];
        }
        block[i] += sum;
    }
    for (int k = 0; k < size; ++k) {
        group[k]->real = real[static_cast<std::size_t>(k)];
        group[k]->imaginary = imaginary[static_cast<std::size_t>(k)];
    }
}

void LiquidSynth::RingFromDelay(Bubble& bubble, float* block, int count) {
    float real = bubble.real, imaginary = bubble.imaginary;
    const float turnReal = bubble.turnReal, turnImaginary = bubble.turnImaginary;
    for (int i = bubble.delay; i < count; ++i) {
        const float turned = real * turnReal - imaginary * turnImaginary;
        imaginary = real * turnImaginary + imaginary * turnReal;
        real = turned;
        block[i] += imaginary;
    }
    bubble.real = real;
    bubble.imaginary = imaginary;
}

void LiquidSynth::AddFriction(float* block, int count, float step) {
    float level = frictionLevel;
    if (level <= 0.0f && step <= 0.0f) {
        frictionLevel += step * static_cast<float>(count);
        return;
    }
    BandPass filter = frictionFilter;
    std::uint32_t word = random;
    for (int i = 0; i < count; ++i) {
        level += step;
        // A sticky slide: the noise catches and lets go, so it is gated at random rather than smooth.
        word = NextRandom(word);
        const float grip = ChanceOf(word, 90, 1.0f, 0.35f);
        block[i] += filter.Process(NoiseOf(word)) * level * grip * 0.9f;
    }
    frictionFilter = filter;
    frictionLevel = level;
    random = word;
}

void LiquidSynth::AddCrackle(float* block, int count, float perSample, int sampleRate) {
    const auto ring = [this, block](int from, int to) {
        if (crackleEnvelope < 1e-4f) return;
        float envelope = crackleEnvelope;
        BandPass filter = crackleFilter;
        std::uint32_t word = random;
        for (int i = from; i < to; ++i) {
            word = NextRandom(word);
            block[i] += filter.Process(NoiseOf(word) * envelope) * 1.6f;
            envelope *= crackleDecay;
        }
        crackleEnvelope = envelope;
        crackleFilter = filter;
        random = word;
    };
    for (int renderFrom = 0, searchFrom = 0;;) {
        const int next = NextEvent(untilCrackle, perSample, searchFrom, count);
        ring(renderFrom, next);
        if (next == count) return;
        crackleEnvelope = 0.4f + 0.6f * Unit();
        crackleDecay = DecayPerSample(0.0002f + 0.0006f * Unit(), sampleRate);
        crackleFilter.Tune(3500.0f + 6000.0f * Unit(), 2.5f, sampleRate);
        renderFrom = next;
        searchFrom = next + 1;
    }
}

void LiquidSynth::AddTears(float* block, int count, float perSample, int sampleRate) {
    const auto ring = [this, block](int from, int to) {
        if (tearEnvelope < 1e-4f) return;
        float envelope = tearEnvelope;
        BandPass filter = tearFilter;
        std::uint32_t word = random;
        for (int i = from; i < to; ++i) {
            // Torn strands let go one by one: the burst is rough, not a smooth hiss.
            word = NextRandom(word);
            const float strands = ChanceOf(word, 64, 1.0f, 0.15f);
            block[i] += filter.Process(NoiseOf(word) * strands) * envelope * 1.4f;
            envelope *= tearDecay;
        }
        tearEnvelope = envelope;
        tearFilter = filter;
        random = word;
    };
    for (int renderFrom = 0, searchFrom = 0;;) {
        const int next = NextEvent(untilTear, perSample, searchFrom, count);
        ring(renderFrom, next);
        if (next == count) return;
        if (tearEnvelope < 0.05f) {
            tearEnvelope = 0.5f + 0.5f * Unit();
            tearDecay = DecayPerSample(0.012f + 0.035f * Unit(), sampleRate);
            tearFilter.Tune(700.0f + 2300.0f * Unit(), 1.8f, sampleRate);
        }
        renderFrom = next;
        searchFrom = next + 1;
    }
}

void LiquidSynth::AddSquelches(float* block, int count, const LiquidTexture& texture, float perSample, int sampleRate) {
    const auto retune = [this, sampleRate] {
        const float turn = 2.0f * Pi * thumpFrequency / static_cast<float>(sampleRate);
        thumpTurnReal = std::cos(turn);
        thumpTurnImaginary = std::sin(turn);
    };
    const auto ring = [this, block](int from, int to) {
        if (thumpLevel < 1e-4f) return;
        float real = thumpReal, imaginary = thumpImaginary, level = thumpLevel;
        for (int i = from; i < to; ++i) {
            const float turned = real * thumpTurnReal - imaginary * thumpTurnImaginary;
            imaginary = real * thumpTurnImaginary + imaginary * thumpTurnReal;
            real = turned;
            level *= thumpDecay;
            block[i] += imaginary * level;
        }
        thumpReal = real;
        thumpImaginary = imaginary;
        thumpLevel = level;
    };
    for (int renderFrom = 0, searchFrom = 0;;) {
        const int next = NextEvent(untilSquelch, perSample, searchFrom, count);
        ring(renderFrom, next);
        if (next == count) break;
        if (thumpLevel < 0.01f) {
            thumpFrequency = 90.0f + 90.0f * Unit();
            thumpLevel = 0.5f + 0.3f * Unit();
            thumpReal = 1.0f;
            thumpImaginary = 0.0f;
            thumpDecay = DecayPerSample(0.025f, sampleRate);
            retune();
            const int burst = 3 + static_cast<int>(Unit() * 4.0f);
            for (int i = 0; i < burst; ++i)
                StartBubble(texture.bubblePitch, 1.5f, 5.0f, 0.4f + 0.4f * Unit(), sampleRate, next);
        }
        renderFrom = next;
        searchFrom = next + 1;
    }
    if (thumpLevel < 1e-4f) return;
    // The pitch falls a block at a time, and the oscillator's length, nudged by rounding, is set back to one.
    thumpFrequency *= std::exp(-ThumpFallPerSecond * static_cast<float>(count) / static_cast<float>(sampleRate));
    retune();
    const float length = std::hypot(thumpReal, thumpImaginary);
    thumpReal /= length;
    thumpImaginary /= length;
}

}  // namespace engine
