/*
 * Checks how enum members are turned into keys of the preferences store and how values come back.
 * Each test opens a scoped store, saves through repositories typed by different enums, and reads
 * either through the repository or straight from the store to see the raw key and kind. The
 * repositories share that one store, so members with equal names share a value whatever their
 * enum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/EventKeys.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/SettingsParameter.h"
#include "tests/support/ScopedPreferences.h"

namespace {

using GameData = GameDataRepository<GameDataKeys>;

// One member's name is also found in the game's own keys, for the test of shared values; the other
// has no such twin there among the keys used here.
SQUISH_ENUM(OtherKeys, Unrelated = 7, IsSoundEnabled = 8)

TEST(GameDataRepository, KeysAreTheMemberNamesAndBoolsAreOneOrZero) {
    squish::testing::ScopedPreferences prefs;
    GameData::SaveBool(GameDataKeys::IsRatePopupShown, true);
    GameDataRepository<ProgressSystemValues>::SaveFloat(ProgressSystemValues::CurrentProgress, 12.5f);
    GameDataRepository<UserSlimeKey>::SaveInt(UserSlimeKey::CurrentUserSlimeNumber, 3);
    // Read from the store itself, with a default that was never saved, so a wrong key or kind
    // shows up as -1.
    EXPECT_EQ(prefs.Store().GetInt("IsRatePopupShown", -1), 1);
    EXPECT_EQ(prefs.Store().GetFloat("CurrentProgress", -1), 12.5f);
    EXPECT_EQ(prefs.Store().GetInt("CurrentUserSlimeNumber", -1), 3);
    EXPECT_EQ(GameData::GetInt(GameDataKeys::IsRatePopupShown), 1);

    GameData::SaveBool(GameDataKeys::IsRatePopupShown, false);
    EXPECT_EQ(prefs.Store().GetInt("IsRatePopupShown", -1), 0);

    // The name alone is the key: a member of the same name in another enum shares the value.
    GameDataRepository<OtherKeys>::SaveBool(OtherKeys::IsSoundEnabled, false);
    // The default is true, so false can come only from the value saved through the other enum.
    EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsSoundEnabled, true));
}

TEST(GameDataRepository, OnlyAStoredOneReadsTrue) {
    squish::testing::ScopedPreferences prefs;
    for (const int stored : {2, -1, 0}) {
        GameData::SaveInt(GameDataKeys::IsFirstLaunch, stored);
        EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsFirstLaunch)) << stored;
        // A stored value other than 1 reads as false even when the default is true: the default
        // serves missing keys, not odd values.
        EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsFirstLaunch, true)) << stored;
    }
    GameData::SaveInt(GameDataKeys::IsFirstLaunch, 1);
    // Here the default is false, so true must come from the stored 1.
    EXPECT_TRUE(GameData::GetBool(GameDataKeys::IsFirstLaunch, false));
}

TEST(GameDataRepository, AFreshInstallReadsEveryDefault) {
    squish::testing::ScopedPreferences prefs;
    EXPECT_TRUE(GameData::GetBool(GameDataKeys::IsSoundEnabled, true));
    EXPECT_TRUE(GameData::GetBool(GameDataKeys::IsFirstLaunch, true));
    EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsAcceptedPolicy, false));
    EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsAnalyticsEnabled, false));
    EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsRatePopupShown, false));
    EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsNotificationSetup, false));
    // Without a default in the call, a missing key reads as false, 0 or an empty string according
    // to its kind.
    EXPECT_FALSE(GameDataRepository<PolicyEvent>::GetBool(PolicyEvent::IsPolicySigned));
    EXPECT_EQ(GameDataRepository<ProgressSystemValues>::GetInt(ProgressSystemValues::CurrentLevel), 0);
    EXPECT_EQ(GameDataRepository<ProgressSystemValues>::GetFloat(ProgressSystemValues::CurrentProgress), 0.0f);
    EXPECT_EQ(GameDataRepository<UserSlimeKey>::GetInt(UserSlimeKey::CurrentUserSlimeNumber), 0);
    EXPECT_EQ(GameDataRepository<OtherKeys>::GetString(OtherKeys::Unrelated), "");
    for (const auto parameter : {SettingsParameter::Music, SettingsParameter::Sound, SettingsParameter::Vibro})
        EXPECT_FALSE(GameDataRepository<SettingsParameter>::GetBool(parameter));
    // Reading a default must not save it, or the store would no longer look like a fresh install.
    EXPECT_TRUE(prefs.Store().List().empty());
}

TEST(GameDataRepository, ValuesSurviveAReopen) {
    squish::testing::ScopedPreferences prefs;
    GameData::SaveBool(GameDataKeys::IsAcceptedPolicy, true);
    GameDataRepository<ProgressSystemValues>::SaveInt(ProgressSystemValues::CurrentLevel, 4);
    GameDataRepository<OtherKeys>::SaveString(OtherKeys::Unrelated, "slime-07");
    // The reads below come from the file, one for each of three kinds of save: a bool, an integer
    // and a string.
    prefs.Reopen();
    EXPECT_TRUE(GameData::GetBool(GameDataKeys::IsAcceptedPolicy, false));
    EXPECT_EQ(GameDataRepository<ProgressSystemValues>::GetInt(ProgressSystemValues::CurrentLevel), 4);
    EXPECT_EQ(GameDataRepository<OtherKeys>::GetString(OtherKeys::Unrelated), "slime-07");
}

}  // namespace
