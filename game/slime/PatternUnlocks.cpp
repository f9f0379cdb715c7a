/*
 * Answers which surface patterns a slime's level makes available. Apart from the caption key, each
 * answer is read from one table of patterns and starting levels, so a new row there reaches them
 * all.
 */
#include "game/slime/PatternUnlocks.h"

#include <algorithm>
#include <utility>

namespace {

using engine::SurfacePattern;

// Row order is the button order. UnlockedAt returns the first match, so each level above 1 should
// have one row.
constexpr std::pair<SurfacePattern, int> Levels[] = {{SurfacePattern::Plain, 1},   {SurfacePattern::Swirl, 1},
                                                     {SurfacePattern::Glitter, 1}, {SurfacePattern::Beads, 1},
                                                     {SurfacePattern::Stripes, 2}, {SurfacePattern::Hearts, 4},
                                                     {SurfacePattern::Stars, 6},   {SurfacePattern::Marble, 8}};

}  // namespace

int PatternUnlocks::LevelFor(SurfacePattern pattern) {
    for (const auto& [each, level] : Levels)
        if (each == pattern) return level;
    return 1;
}

std::vector<SurfacePattern> PatternUnlocks::Offered(int level) {
    std::vector<SurfacePattern> offered;
    // Levels below 1 count as 1, so level 0 still gets the first four.
    for (const auto& [pattern, from] : Levels)
        if (from <= std::max(level, 1)) offered.push_back(pattern);
    return offered;
}

std::optional<SurfacePattern> PatternUnlocks::UnlockedAt(int level) {
    for (const auto& [pattern, from] : Levels)
        if (from == level && from > 1) return pattern;
    return std::nullopt;
}

std::string PatternUnlocks::CaptionKey(SurfacePattern pattern) { return "UI_Pattern" + engine::EnumToString(pattern); }

const std::vector<SurfacePattern>& PatternUnlocks::All() {
    // The table's highest level, 8, admits every row; built on the first call and kept, so the
    // reference stays valid.
    static const std::vector<SurfacePattern> all =
        Offered(std::max_element(std::begin(Levels), std::end(Levels), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->second);
    return all;
}
