#include "ImaAdpcmEncoder.h"

#include <algorithm>
#include <array>
#include <optional>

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

// The best sequence of codes found so far that leaves the reader at one step index: the reader's state after
// it, the squared error a reader hears along it, the step index it started from, and where its codes are kept
// (the last step of its trail, and its newest code until the sample is done).
struct Path {
    ReaderState state;
    double squaredError = 0.0;
    int startIndex = 0;
    std::size_t trailEnd = 0;
    std::uint8_t newestCode = 0;
};

// A code of a path and the step before it (1-based; 0 is the block's start).
struct TrailStep {
    std::size_t previous;
    std::uint8_t code;
};

struct BlockCodes {
    std::vector<std::uint8_t> codes;
    int startIndex = 0;
    int endIndex = 0;
};

using PathsByStepIndex = std::array<std::optional<Path>, MaxStepIndex + 1>;

// Codes for the samples after a block's first, searched from each of the starting states. All sixteen codes
// are tried at every sample, which also picks right where the prediction clamps at the int16 limits. The
// nearest code for each sample alone can leave the step too small or too large for what follows, so the search
// keeps, for each step index, the best path that ends there (the step is what shapes the rest of the block),
// and takes the best of them at the block's end. On a squish loop that gains 2 to 7 dB of signal to noise over
// the nearest code alone.
BlockCodes SearchCodes(const std::int16_t* samples, std::size_t count, const std::vector<ReaderState>& starts) {
    std::vector<TrailStep> trail;
    PathsByStepIndex paths;
    for (const ReaderState& start : starts)
        paths[static_cast<std::size_t>(start.stepIndex)] = Path{start, 0.0, start.stepIndex};
    for (std::size_t i = 0; i < count; ++i) {
        PathsByStepIndex grown;
        for (const std::optional<Path>& path : paths) {
            if (!path) continue;
            for (int code = 0; code < 16; ++code) {
                const ReaderState next = path->state.After(code);
                const double error = next.predictor - samples[i];
                const double squaredError = path->squaredError + error * error;
                std::optional<Path>& there = grown[static_cast<std::size_t>(next.stepIndex)];
                if (!there || squaredError < there->squaredError)
                    there = Path{next, squaredError, path->startIndex, path->trailEnd, static_cast<std::uint8_t>(code)};
            }
        }
        for (std::optional<Path>& path : grown) {
            if (!path) continue;
            trail.push_back({path->trailEnd, path->newestCode});
            path->trailEnd = trail.size();
        }
        paths = grown;
    }
    const Path* best = nullptr;
    for (const std::optional<Path>& path : paths)
        if (path && (!best || path->squaredError < best->squaredError)) best = &*path;
    BlockCodes result{std::vector<std::uint8_t>(count), best->startIndex, best->state.stepIndex};
    for (std::size_t step = best->trailEnd; step != 0; step = trail[step - 1].previous)
        result.codes[--count] = trail[step - 1].code;
    return result;
}

}  // namespace

std::vector<std::uint8_t> EncodeImaAdpcm(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    const auto perBlock = static_cast<std::size_t>(AdpcmSamplesPerBlock);
    // The first block may start at any step index, and the search picks the best; each later block starts from
    // the index the one before ended on.
    std::vector<ReaderState> starts;
    for (int index = 0; index <= MaxStepIndex; ++index) starts.push_back({0, index});
    for (std::size_t first = 0; first < samples.size(); first += perBlock) {
        const std::size_t count = std::min(perBlock, samples.size() - first);
        // The header carries the block's first sample exactly, so each block starts again without error.
        for (ReaderState& start : starts) start.predictor = samples[first];
        const BlockCodes block = SearchCodes(samples.data() + first + 1, count - 1, starts);
        bytes.push_back(static_cast<std::uint8_t>(samples[first] & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(samples[first]) >> 8));
        bytes.push_back(static_cast<std::uint8_t>(block.startIndex));
        bytes.push_back(0);
        for (std::size_t i = 0; i < block.codes.size(); i += 2) {
            const int high = i + 1 < block.codes.size() ? block.codes[i + 1] : 0;
            bytes.push_back(static_cast<std::uint8_t>(block.codes[i] | high << 4));
        }
        starts = {{0, block.endIndex}};
    }
    return bytes;
}

}  // namespace assetgen
