/*
 * Checks the text form of version 4 UUIDs, first from fixed bytes and then from generated ones.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/services/Uuid.h"

namespace {

TEST(Uuid, TextFormIsLowercaseGroupedHexWithVersionAndVariant) {
    std::array<std::uint8_t, 16> allOnes{};
    allOnes.fill(0xFF);
    // Byte 6 gets 4 as its high digit and byte 8 gets 10 as its top two bits: FF becomes 4F and
    // BF, while 00 becomes 40 and 80.
    EXPECT_EQ(engine::Uuid::FromRandomBytes(allOnes).ToString(), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    EXPECT_EQ(engine::Uuid::FromRandomBytes({}).ToString(), "00000000-0000-4000-8000-000000000000");
    const std::array<std::uint8_t, 16> counting{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                                0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    // Here CD turns into 4d and 01 into 81; the other bytes are unchanged.
    EXPECT_EQ(engine::Uuid::FromRandomBytes(counting).ToString(), "01234567-89ab-4def-8123-456789abcdef");
}

TEST(Uuid, NewIdsAreWellFormedAndDistinct) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = engine::Uuid::NewV4().ToString();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a repeated id would lower the count.
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
