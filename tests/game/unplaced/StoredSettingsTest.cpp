/*
 * Runs two users of stored game data against a temporary preference store: an observer that tells
 * listeners a key's changed value, and a settings controller that announces what it loaded over a
 * shared event channel. Each test saves a value, builds the object, then compares what listeners
 * heard with what the store holds.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/core/EventKeys.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/SettingsParameter.h"
#include "game/unplaced/DataKeyObserver.h"
#include "game/unplaced/SettingsController.h"
#include "tests/support/ScopedPreferences.h"

namespace {

using GameData = GameDataRepository<GameDataKeys>;

TEST(DataKeyObserver, TellsListenersTheNewValueAndLeavesTheStoreAlone) {
    squish::testing::ScopedPreferences prefs;
    GameData::SaveInt(GameDataKeys::IsNotificationSetup, 3);
    DataKeyObserver observer(GameData{}, GameDataKeys::IsNotificationSetup);
    std::vector<int> heard;
    observer.KeyChangedObserver.Add(engine::Delegate<void(int)>::Lambda(&heard, [&](int v) { heard.push_back(v); }));
    // Counting starts from the stored 3: adding 5 announces 8, then withdrawing 2 both announces
    // and returns 6.
    observer.Add(5);
    EXPECT_EQ(observer.Withdraw(2), 6);
    EXPECT_EQ(heard, (std::vector<int>{8, 6}));
    EXPECT_EQ(GameData::GetInt(GameDataKeys::IsNotificationSetup), 3);
    EXPECT_EQ(observer.Key(), GameDataKeys::IsNotificationSetup);
}

TEST(SettingsController, AnnouncesTheLoadedValuesInOrderAndSavesWithoutAnnouncing) {
    squish::testing::ScopedPreferences prefs;
    // Sound alone is stored, so Music and Vibro are announced below as false, the value for a
    // missing key.
    GameDataRepository<SettingsParameter>::SaveBool(SettingsParameter::Sound, true);
    std::vector<std::pair<SettingEvent, bool>> heard;
    struct Listener {
        std::vector<std::pair<SettingEvent, bool>>* heard;
        SettingEvent key;
        void On(const bool& value) { heard->emplace_back(key, value); }
    };
    auto& channel = GameEventsSystem<SettingEvent, bool>::Instance();
    Listener listeners[] = {{&heard, SettingEvent::IsMusicEnabledValueChanged},
                            {&heard, SettingEvent::IsSoundEnabledValueChanged},
                            {&heard, SettingEvent::IsVibroEnabledValueChanged}};
    // Listeners must be in place before the controller exists, because its constructor does the
    // announcing.
    for (Listener& listener : listeners)
        channel.Subscribe(listener.key, engine::Delegate<void(const bool&)>::Bind<&Listener::On>(&listener), true);

    Core::SettingsController settings;
    EXPECT_EQ(heard, (std::vector<std::pair<SettingEvent, bool>>{{SettingEvent::IsMusicEnabledValueChanged, false},
                                                                 {SettingEvent::IsSoundEnabledValueChanged, true},
                                                                 {SettingEvent::IsVibroEnabledValueChanged, false}}));
    heard.clear();
    settings.SaveParameter(SettingsParameter::Vibro, true);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(settings.LoadParameter(SettingsParameter::Vibro));
    // The flag is stored as the integer 1; the fallback of -1 tells a missing key from a stored
    // false.
    EXPECT_EQ(prefs.Store().GetInt("Vibro", -1), 1);
    // The channel outlives this test but the listeners are on its stack, so a subscription left
    // behind would point at dead objects.
    for (Listener& listener : listeners)
        channel.UnSubscribe(listener.key, engine::Delegate<void(const bool&)>::Bind<&Listener::On>(&listener));
}

}  // namespace
