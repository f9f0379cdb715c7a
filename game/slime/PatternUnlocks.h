#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"

// The look patterns a level has earned: the four every slime starts with, then one more at levels 2, 4, 6 and 8.
// They follow the stored level alone, so what was earned is there at every launch.
class PatternUnlocks {
public:
    // The level from which the pattern is offered; 1 for the first four.
    static int LevelFor(engine::SurfacePattern pattern);
    // In button order: the first four, then the earned ones in the order they came.
    static std::vector<engine::SurfacePattern> Offered(int level);
    // The pattern this very level brings, if any.
    static std::optional<engine::SurfacePattern> UnlockedAt(int level);
    // The localization key of the pattern's name ("UI_PatternHearts").
    static std::string CaptionKey(engine::SurfacePattern pattern);
    // Every pattern, in button order.
    static const std::vector<engine::SurfacePattern>& All();
};
