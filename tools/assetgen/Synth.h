#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int SampleRate = 22050;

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
std::vector<float> SynthesizeLevelUp();
std::vector<float> SynthesizeClick();

}  // namespace assetgen
