/*
 * Checks that slime parameters behave as a plain value and that the producer hands out blank
 * catalogue entries.
 */
#include <gtest/gtest.h>

#include "game/catalogue/SlimesData.h"
#include "game/slime/SkinsDataProducer.h"

namespace {

TEST(Slime, IsAValueCopiedOnAssignment) {
    SlimeData entry;
    entry.slime.force = 3.0f;
    const Slime copy = entry.slime;
    entry.slime.force = 9.0f;
    EXPECT_FLOAT_EQ(copy.force, 3.0f);
}

TEST(SkinsDataProducer, MakesADistinctEmptyEntryEachTime) {
    const SlimeDataRef first = SkinsDataProducer::CreateSlimeData("UserSlime_0");
    const SlimeDataRef second = SkinsDataProducer::CreateSlimeData("UserSlime_0");
    ASSERT_TRUE(first && second);
    // Compares the references, not the contents: the same argument twice must still give two
    // objects, so that editing one leaves the other alone.
    EXPECT_NE(first, second);
    // The text passed in does not end up in the entry's id.
    EXPECT_TRUE(first->idData.id.empty());
    EXPECT_TRUE(first->storeItemViewData.localization.key.empty());
    EXPECT_EQ(first->slime, Slime{});
    EXPECT_FALSE(first->slime.material || first->soundData.sound || first->storeItemViewData.icon);
    EXPECT_TRUE(first->name.empty()) << "the title is not stored";
}

}  // namespace
