#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Mono IMA ADPCM in blocks of 512 bytes: a 4-byte header (the block's first sample as it is, and the step index)
// and 508 bytes of 4-bit codes, low nibble first, so 1017 samples a block.
constexpr int AdpcmBlockBytes = 512;
constexpr int AdpcmSamplesPerBlock = 1 + (AdpcmBlockBytes - 4) * 2;

// The blocks for samples; the last block holds only the bytes its samples need, so a reader that ignores the
// fact chunk gains at most one sample.
std::vector<std::uint8_t> EncodeImaAdpcm(const std::vector<std::int16_t>& samples);

}  // namespace assetgen
