/*
 * Turns 4-bit IMA ADPCM codes into 16-bit samples one at a time; the prediction and the step index
 * carry over from code to code, so a channel's codes have to be decoded in order with none
 * skipped.
 */
#include "engine/audio/ImaAdpcmChannel.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace engine {
namespace {

// The format's step sizes, each about a tenth larger than the one before.
constexpr std::array<int, ImaAdpcmChannel::MaxStepIndex + 1> StepSizes = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// How the step index moves for a code's magnitude (its low three bits).
constexpr std::array<int, 8> StepIndexShifts = {-1, -1, -1, -1, 2, 4, 6, 8};

}  // namespace

ImaAdpcmChannel::ImaAdpcmChannel(std::int16_t predictor, int stepIndex) : predictor(predictor), stepIndex(stepIndex) {
    assert(stepIndex >= 0 && stepIndex <= MaxStepIndex && "a block's step index is checked before decoding");
}

std::int16_t ImaAdpcmChannel::Decode(std::uint8_t code) {
    const int step = StepSizes[static_cast<std::size_t>(stepIndex)];
    // Each part is shifted and truncated on its own, as the format lays down, so the sum can fall
    // short of the exact fraction: step 7 with code 7 gives 0 + 7 + 3 + 1 = 11, not 13.
    int delta = step >> 3;
    if (code & 4) delta += step;
    if (code & 2) delta += step >> 1;
    if (code & 1) delta += step >> 2;
    // The sum is made in int and then clamped, so a loud passage saturates at the 16-bit limit
    // instead of wrapping to the other sign.
    predictor = std::clamp(code & 8 ? predictor - delta : predictor + delta, -32768, 32767);
    stepIndex = std::clamp(stepIndex + StepIndexShifts[code & 7], 0, MaxStepIndex);
    return static_cast<std::int16_t>(predictor);
}

}  // namespace engine
