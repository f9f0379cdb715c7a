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
    struct Bubble {
        // The ringing oscillator, turned (and damped) by `turn` each sample; its imaginary part sounds.
        float real = 0.0f, imaginary = 0.0f;
        float turnReal = 1.0f, turnImaginary = 0.0f;
        float frequency = 0.0f;
        float rise = 0.0f;   // frequency added a second
        float decay = 1.0f;  // amplitude kept a sample
        bool active = false;
    };
    // A band-pass of the state-variable kind in its trapezoidal form, stable at any centre below Nyquist.
    struct BandPass {
        float ic1 = 0.0f, ic2 = 0.0f;
        float g = 0.0f, k = 1.0f;
        void Tune(float centreHz, float q, int sampleRate);
        float Process(float input);
    };

    float Unit();
    float Noise() { return 2.0f * Unit() - 1.0f; }
    // A Poisson process whose rate may change every sample: `untilNext` counts the expected events left before
    // the next one, drawn afresh at each event; true on the sample the event falls on.
    bool Due(float& untilNext, float perSecond, int sampleRate);
    void StartBubble(float pitch, float diameterMin, float diameterMax, float loudness, int sampleRate);
    float RingBubbles(int sampleRate, bool retune);
    static void Retune(Bubble& bubble, float seconds, int sampleRate);
    float Friction(const LiquidTexture& texture, float level);
    float Crackle(const LiquidTexture& texture, int sampleRate);
    float Tear(const LiquidTexture& texture, int sampleRate);
    float Squelch(const LiquidTexture& texture, int sampleRate);

    std::uint32_t random = 1;
    std::array<Bubble, MaxBubbles> bubbles{};
    BandPass frictionFilter, crackleFilter, tearFilter;
    float frictionLevel = 0.0f;
    float lastGain = 0.0f;
    float tearEnvelope = 0.0f, tearDecay = 0.0f;
    float crackleEnvelope = 0.0f, crackleDecay = 0.0f;
    float thumpPhase = 0.0f, thumpFrequency = 0.0f, thumpLevel = 0.0f, thumpDecay = 0.0f;
    float untilBubble = 0.0f, untilCrackle = 0.0f, untilTear = 0.0f, untilSquelch = 0.0f;
    int sampleCount = 0;
};

}  // namespace engine
