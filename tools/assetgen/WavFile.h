#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Synth.h"

namespace assetgen {

// How a sound is stored. IMA ADPCM takes a quarter of the bytes, which matters for noise-like sound that hardly
// deflates; its faint hiss follows the signal's level, which a dense squish loop hides and a clean chime or a
// grain that fades to silence does not.
enum class WavEncoding { Pcm16, ImaAdpcm };

// A mono WAV file at the sample rate holding samples in -1..1 (clamped).
std::vector<std::uint8_t> WavBytes(const std::vector<float>& samples, WavEncoding encoding, int rate = SampleRate);
bool SaveWav(const std::string& path, const std::vector<float>& samples, WavEncoding encoding, int rate = SampleRate);

}  // namespace assetgen
