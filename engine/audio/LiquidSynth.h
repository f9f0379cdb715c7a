#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/LiquidTexture.h"

namespace engine {

// Renders a LiquidTexture as sound, on the mixer's thread: populations of bubbles with random sizes and Poisson
// onsets (after van den Doel's liquid sounds), friction noise, crackle, sticky tears and squelches. Every event
// is drawn from its own seeded generator, so a render is the same for the same texture and seed, and no fixed
// period exists anywhere in it. Events whose rate changes take effect at once; levels glide over a render so
// that a texture set once a frame does not step. Allocates nothing.
//
// Ten fingers' voices play at once, so it works a block at a time: each sound runs over the block in a loop of its
// own (a bubble from the sample it starts on, crackle and tears from event to event) rather than every sound being
// asked for every sample.
class LiquidSynth {
public:
    static constexpr int MaxBubbles = 24;

    void Reset(std::uint32_t seed);
    // Adds frames of sound into interleaved out: its gain glides from the last render's to this one, and in
    // stereo the first two channels take it times left and right (a pan's gains).
    void Render(float* out, int frames, int channels, int sampleRate, const LiquidTexture& texture, float gain,
                float left, float right);
    // Its gain is above zero: it goes on rendering until it has glided to silence.
    bool Audible() const { return lastGain > 0.0f; }

private:
    // Bubbles and the thump are retuned once a block, as they rise and fall.
    static constexpr int BlockFrames = 32;

    struct Bubble {
        // The ringing oscillator, turned (and damped) by `turn` each sample; its imaginary part sounds.
        float real = 0.0f, imaginary = 0.0f;
        float turnReal = 1.0f, turnImaginary = 0.0f;
        float frequency = 0.0f;
        float rise = 0.0f;   // frequency added a second
        float decay = 1.0f;  // amplitude kept a sample
        int delay = 0;       // samples of this block before it starts
        int untilRetune = 0;
        bool active = false;
    };
    // A band-pass of unity gain at its centre (the bilinear transform of the analogue resonator, prewarped at the
    // centre), in direct form: a sample waits on one multiply-add of the last output, where a state-variable form
    // of the same response waits on five, and noise through three of them is most of a voice's work.
    struct BandPass {
        float b0 = 0.0f, a1 = 0.0f, a2 = 0.0f;  // b1 is 0 and b2 is -b0
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
        void Tune(float centreHz, float q, int sampleRate);
        float Process(float input) {
            const float partial = b0 * (input - x2) - a2 * y2;
            const float output = partial - a1 * y1;
            x2 = x1;
            x1 = input;
            y2 = y1;
            y1 = output;
            return output;
        }
    };
    // The chance of each kind of event on one sample, for this render.
    struct EventRates {
        float bubbles = 0.0f, crackles = 0.0f, tears = 0.0f, squelches = 0.0f;
    };

    // The generator's step (xorshift32); the loops over a block keep its word in a local, which the block's
    // samples cannot alias.
    static std::uint32_t NextRandom(std::uint32_t word);
    float Unit() {
        random = NextRandom(random);
        return static_cast<float>(random >> 8) / static_cast<float>(1u << 24);
    }
    // A Poisson process whose rate may change every render: `untilNext` counts the expected events left before the
    // next one, drawn afresh at each event. The sample in [from, count) the next event falls on, or count.
    int NextEvent(float& untilNext, float perSample, int from, int count);
    void RenderBlock(float* block, int count, int sampleRate, const LiquidTexture& texture, const EventRates& rates,
                     float frictionStep);
    // The block into interleaved out at the gliding gain: mono, or the first two channels at left and right.
    void MixBlock(const float* block, int count, float* out, int channels, float gainStep, float left, float right);
    void StartBubble(float pitch, float diameterMin, float diameterMax, float loudness, int sampleRate, int delay);
    void RingBubbles(float* block, int count, int sampleRate);
    // Up to four bubbles rung together over the whole block, so that their oscillators' waits overlap.
    static void RingTogether(Bubble* const* group, int size, float* block, int count);
    static void RingFromDelay(Bubble& bubble, float* block, int count);
    static void Retune(Bubble& bubble, float seconds, int sampleRate);
    void AddFriction(float* block, int count, float step);
    void AddCrackle(float* block, int count, float perSample, int sampleRate);
    void AddTears(float* block, int count, float perSample, int sampleRate);
    void AddSquelches(float* block, int count, const LiquidTexture& texture, float perSample, int sampleRate);

    std::uint32_t random = 1;
    std::array<Bubble, MaxBubbles> bubbles{};
    BandPass frictionFilter, crackleFilter, tearFilter;
    float frictionLevel = 0.0f;
    float lastGain = 0.0f;
    float tearEnvelope = 0.0f, tearDecay = 0.0f;
    float crackleEnvelope = 0.0f, crackleDecay = 0.0f;
    // The thump's oscillator, turned each sample like a bubble's, its pitch falling as it is retuned.
    float thumpReal = 1.0f, thumpImaginary = 0.0f, thumpTurnReal = 1.0f, thumpTurnImaginary = 0.0f;
    float thumpFrequency = 0.0f, thumpLevel = 0.0f, thumpDecay = 0.0f;
    float untilBubble = 0.0f, untilCrackle = 0.0f, untilTear = 0.0f, untilSquelch = 0.0f;
};

}  // namespace engine
