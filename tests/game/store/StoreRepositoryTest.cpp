/*
 * Checks that the last selected id is read from the preferences afresh on each call. Values are
 * written straight to the store, past the repository, so a remembered result would show up as a
 * stale id.
 */
#include <gtest/gtest.h>

#include "game/store/StoreRepository.h"
#include "tests/support/ScopedPreferences.h"

namespace {

TEST(StoreRepository, ReadsTheStoredIdUnderItsMemberNameOnEveryCall) {
    squish::testing::ScopedPreferences prefs;
    EXPECT_EQ(StoreRepository::GetLastSelectedItemId(), "");

    prefs.Store().SetString("LastSelectedItemId", "Slime-ABC");
    EXPECT_EQ(StoreRepository::GetLastSelectedItemId(), "Slime-ABC") << "returned as stored, letter case kept";

    prefs.Store().SetString("LastSelectedItemId", "other");
    EXPECT_EQ(StoreRepository::GetLastSelectedItemId(), "other") << "nothing is cached between calls";
    EXPECT_FALSE(prefs.Store().HasKey("2")) << "the member's number is never a key";
}

}  // namespace
