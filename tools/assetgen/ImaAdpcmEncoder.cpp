#include "ImaAdpcmEncoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace assetgen {
namespace {

// The format's tables. The generator stands alone and includes nothing of the engine, so it keeps its own copy
// of what the engine's reader uses; its tests decode what it writes with that reader, so the copies can't drift.
constexpr int MaxStepIndex = 88;
constexpr std::array<int, MaxStepIndex + 1> StepSizes = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> StepIndexShifts = {-1, -1, -1, -1, 2, 4, 6, 8};

// What a reader holds while it decodes. The encoder steps the same state with the same arithmetic, so every
// code is chosen against the sample the reader will produce, and errors never pile up.
struct ReaderState {
    int predictor = 0;
    int stepIndex = 0;

    ReaderState After(int code) const {
        const int step = StepSizes[static_cast<std::size_t>(stepIndex)];
        int delta = step >> 3;
        if (code & 4) delta += step;
        if (code & 2) delta += step >> 1;
        if (code & 1) delta += step >> 2;
        return {std::clamp(code & 8 ? predictor - delta : predictor + delta, -32768, 32767),
                std::clamp(stepIndex + StepIndexShifts[static_cast<std::size_t>(code & 7)], 0, MaxStepIndex)};
    }
};

// Of the sixteen codes, the one the reader decodes nearest to target. Trying them all, rather than building the
// code bit by bit from the difference, also picks right where the prediction clamps at the int16 limits.
int NearestCode(const ReaderState& state, int target) {
    int best = 0;
    int bestError = std::numeric_limits<int>::max();
    for (int code = 0; code < 16; ++code) {
        const int error = std::abs(state.After(code).predictor - target);
        if (error < bestError) {
            best = code;
            bestError = error;
        }
    }
    return best;
}

// Codes the samples after a block's first, from state; appends the packed bytes to out when given, and returns
// the squared error a reader will hear.
double EncodeCodes(const std::int16_t* samples, std::size_t count, ReaderState& state, std::vector<std::uint8_t>* out) {
    double squaredError = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const int code = NearestCode(state, samples[i]);
        state = state.After(code);
        const double error = state.predictor - samples[i];
        squaredError += error * error;
        if (!out) continue;
        if (i % 2 == 0) {
            out->push_back(static_cast<std::uint8_t>(code));
        } else {
            out->back() = static_cast<std::uint8_t>(out->back() | code << 4);
        }
    }
    return squaredError;
}

// The step index the first block does best from; later blocks start from where the one before ended.
int BestFirstStepIndex(const std::int16_t* samples, std::size_t count) {
    int best = 0;
    double bestError = std::numeric_limits<double>::max();
    for (int index = 0; index <= MaxStepIndex; ++index) {
        ReaderState state{samples[0], index};
        const double error = EncodeCodes(samples + 1, count - 1, state, nullptr);
        if (error < bestError) {
            best = index;
            bestError = error;
        }
    }
    return best;
}

}  // namespace

std::vector<std::uint8_t> EncodeImaAdpcm(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    if (samples.empty()) return bytes;
    const auto perBlock = static_cast<std::size_t>(AdpcmSamplesPerBlock);
    int stepIndex = BestFirstStepIndex(samples.data(), std::min(perBlock, samples.size()));
    for (std::size_t first = 0; first < samples.size(); first += perBlock) {
        const std::size_t count = std::min(perBlock, samples.size() - first);
        // The header carries the block's first sample exactly, so each block starts again without error.
        ReaderState state{samples[first], stepIndex};
        bytes.push_back(static_cast<std::uint8_t>(samples[first] & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(samples[first]) >> 8));
        bytes.push_back(static_cast<std::uint8_t>(stepIndex));
        bytes.push_back(0);
        EncodeCodes(samples.data() + first + 1, count - 1, state, &bytes);
        stepIndex = state.stepIndex;
    }
    return bytes;
}

}  // namespace assetgen
