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

// What a code's magnitude (its low three bits) does at each step index: how far it moves the prediction and
// which step index it leads to. A code's sign bit only picks the direction, so the two codes of one magnitude
// lead to the same step index.
struct Move {
    int delta;
    int nextStepIndex;
};
using MovesAtStepIndex = std::array<Move, 8>;

constexpr std::array<MovesAtStepIndex, MaxStepIndex + 1> Moves = [] {
    std::array<MovesAtStepIndex, MaxStepIndex + 1> moves{};
    for (int index = 0; index <= MaxStepIndex; ++index) {
        const int step = StepSizes[static_cast<std::size_t>(index)];
        for (int magnitude = 0; magnitude < 8; ++magnitude) {
            int delta = step >> 3;
            if (magnitude & 4) delta += step;
            if (magnitude & 2) delta += step >> 1;
            if (magnitude & 1) delta += step >> 2;
            moves[static_cast<std::size_t>(index)][static_cast<std::size_t>(magnitude)] = {
                delta, std::clamp(index + StepIndexShifts[static_cast<std::size_t>(magnitude)], 0, MaxStepIndex)};
        }
    }
    return moves;
}();

// What a reader holds while it decodes. The encoder steps the same state by the same moves, so every code is
// chosen against the sample the reader will produce, and errors never pile up.
struct ReaderState {
    int predictor = 0;
    int stepIndex = 0;
};

// The best sequence of codes found so far that leaves the reader at one step index: the reader's state after
// it, the squared error a reader hears along it, the step index it started from, and where its codes are kept
// (the last step of its trail, and its newest code until the sample is done). A step index no path has reached
// yet has the largest error.
struct Path {
    ReaderState state;
    std::int64_t squaredError = std::numeric_limits<std::int64_t>::max();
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

using PathsByStepIndex = std::array<Path, MaxStepIndex + 1>;

// Codes for the samples after a block's first, searched from each of the starting states. Every code is weighed
// at every sample against where the reader's prediction lands, clamp at the int16 limits included. The
// nearest code for each sample alone can leave the step too small or too large for what follows, so the search
// keeps, for each step index, the best path that ends there (the step is what shapes the rest of the block),
// and takes the best of them at the block's end. On a squish loop that gains 2 to 7 dB of signal to noise over
// the nearest code alone.
BlockCodes SearchCodes(const std::int16_t* samples, std::size_t count, const std::vector<ReaderState>& starts) {
    constexpr std::int64_t Unreached = Path{}.squaredError;
    std::vector<TrailStep> trail;
    trail.reserve(count * (MaxStepIndex + 1));
    // Two generations of paths, swapped after each sample rather than copied.
    PathsByStepIndex first, second;
    PathsByStepIndex* paths = &first;
    PathsByStepIndex* grown = &second;
    for (const ReaderState& start : starts)
        (*paths)[static_cast<std::size_t>(start.stepIndex)] = {start, 0, start.stepIndex};
    for (std::size_t i = 0; i < count; ++i) {
        grown->fill(Path{});
        for (const Path& path : *paths) {
            if (path.squaredError == Unreached) continue;
            const MovesAtStepIndex& moves = Moves[static_cast<std::size_t>(path.state.stepIndex)];
            for (std::size_t magnitude = 0; magnitude < 8; ++magnitude) {
                // Both signs lead to the same step index, so only the one nearer the sample can matter.
                const int up = std::min(path.state.predictor + moves[magnitude].delta, 32767);
                const int down = std::max(path.state.predictor - moves[magnitude].delta, -32768);
                const bool downward = std::abs(down - samples[i]) < std::abs(up - samples[i]);
                const int predictor = downward ? down : up;
                const std::int64_t error = predictor - samples[i];
                const std::int64_t squaredError = path.squaredError + error * error;
                Path& there = (*grown)[static_cast<std::size_t>(moves[magnitude].nextStepIndex)];
                if (squaredError < there.squaredError) {
                    there = {{predictor, moves[magnitude].nextStepIndex},
                             squaredError,
                             path.startIndex,
                             path.trailEnd,
                             static_cast<std::uint8_t>(magnitude | (downward ? 8 : 0))};
                }
            }
        }
        for (Path& path : *grown) {
            if (path.squaredError == Unreached) continue;
            trail.push_back({path.trailEnd, path.newestCode});
            path.trailEnd = trail.size();
        }
        std::swap(paths, grown);
    }
    const Path& best = *std::min_element(paths->begin(), paths->end(),
                                         [](const Path& a, const Path& b) { return a.squaredError < b.squaredError; });
    BlockCodes result{std::vector<std::uint8_t>(count), best.startIndex, best.state.stepIndex};
    for (std::size_t step = best.trailEnd; step != 0; step = trail[step - 1].previous)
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
