/*
 * Declares enums through the engine's macros and checks the member list and the lookups from value
 * to name and back.
 */
#include <gtest/gtest.h>

#include "engine/scene/EnumName.h"

namespace {

// AfterFar takes 9 + 1 = 10, and Negative is declared last with the lowest value, so neither dense
// nor ascending values can be assumed.
SQUISH_ENUM(Gappy, First = 0, Second, Far = 9, AfterFar, Negative = -3)

struct Holder {
    SQUISH_CLASS_ENUM(Inner, Only = 2)
};

TEST(EnumName, NamesAndValuesComeFromTheOneDeclaration) {
    static_assert(static_cast<int>(Gappy::AfterFar) == 10);
    const auto members = engine::EnumMembers<Gappy>();
    ASSERT_EQ(members.size(), 5u);
    const std::pair<std::string_view, int> expected[] = {
        {"First", 0}, {"Second", 1}, {"Far", 9}, {"AfterFar", 10}, {"Negative", -3}};
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].name, expected[i].first);
        EXPECT_EQ(members[i].value, expected[i].second);
        EXPECT_EQ(engine::EnumName(static_cast<Gappy>(expected[i].second)), expected[i].first);
    }
}

TEST(EnumName, WorksForAnEnumDeclaredInsideAClass) {
    static_assert(engine::EnumName(Holder::Inner::Only) == "Only");
    EXPECT_EQ(engine::EnumFromName<Holder::Inner>("Only"), Holder::Inner::Only);
}

TEST(EnumName, AValueThatNamesNoMemberHasNoNameAndPrintsAsItsNumber) {
    // 5 lies in the gap between Second = 1 and Far = 9.
    EXPECT_EQ(engine::EnumName(static_cast<Gappy>(5)), "");
    EXPECT_EQ(engine::EnumToString(static_cast<Gappy>(5)), "5");
    EXPECT_EQ(engine::EnumToString(Gappy::Far), "Far");
    // The match is case-sensitive: "far" doesn't find Far, and a failed lookup gives nullopt.
    EXPECT_EQ(engine::EnumFromName<Gappy>("far"), std::nullopt);
}

}  // namespace
