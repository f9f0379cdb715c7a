#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// The squish loops and grains; the mixer reads them through its band-limited resampler.
constexpr int SampleRate = 22050;
// The interface's sounds, at the mixer's own rate: they play sample for sample.
constexpr int InterfaceSampleRate = 48000;
constexpr int ClickVariants = 3;

// Character of a squish: derived from how the slime feels, so a stiff slime sounds tight and bright.
struct SquishVoice {
    float pitch = 1.0f;       // 0.5 .. 2
    float wetness = 0.5f;     // 0 .. 1: how many bubbles pop
    float brightness = 0.5f;  // 0 .. 1: filter opening
    std::uint32_t seed = 1;
};

// The kinds of grain a finger voice scatters: short pops, crackles for the crunchy slimes, bubbles for the
// glossy ones.
enum class GrainKind { Pop, Crackle, Bubble };

std::vector<float> SynthesizeSquishLoop(const SquishVoice& voice, float seconds);
// One grain, a few tens of milliseconds that begin and end in silence, so the mixer can start and stop it
// anywhere without a click; different seeds give different grains of the kind.
std::vector<float> SynthesizeGrain(GrainKind kind, std::uint32_t seed);
// A small fanfare for a level reached: a rising brass-like call and a held chord, about 1.3 s.
std::vector<float> SynthesizeLevelUpFanfare();
// Variant 0..ClickVariants-1 of the interface click, each a few per cent off in pitch, ending in silence.
std::vector<float> SynthesizeClick(int variant);

}  // namespace assetgen
