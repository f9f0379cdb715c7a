/*
 * Runs a table of levels through PatternUnlocks and checks that the list offered at a level and
 * the pattern that level brings agree with each other.
 */
#include <gtest/gtest.h>

#include "game/slime/PatternUnlocks.h"

namespace {

using engine::SurfacePattern;

TEST(PatternUnlocks, LevelsTwoFourSixAndEightEachBringOnePatternThatStays) {
    struct Case {
        int level;
        std::size_t offered;
        std::optional<SurfacePattern> brings;
    };
    // Levels 3 and 50 bring nothing yet keep what came before: 3 offers the same five patterns as
    // 2, and 50 the same eight as 8.
    for (const Case& c :
         {Case{0, 4, std::nullopt}, Case{1, 4, std::nullopt}, Case{2, 5, SurfacePattern::Stripes},
          Case{3, 5, std::nullopt}, Case{4, 6, SurfacePattern::Hearts}, Case{6, 7, SurfacePattern::Stars},
          Case{8, 8, SurfacePattern::Marble}, Case{50, 8, std::nullopt}}) {
        SCOPED_TRACE(c.level);
        const auto offered = PatternUnlocks::Offered(c.level);
        EXPECT_EQ(offered.size(), c.offered);
        EXPECT_EQ(PatternUnlocks::UnlockedAt(c.level), c.brings);
        EXPECT_TRUE(!c.brings || offered.back() == *c.brings) << "the newest last";
    }
    EXPECT_EQ(PatternUnlocks::All(), PatternUnlocks::Offered(8));
    EXPECT_EQ(PatternUnlocks::CaptionKey(SurfacePattern::Hearts), "UI_PatternHearts");
}

}  // namespace
