/*
 * Checks that NotificationManager registers its channel and schedules one daily reminder on the
 * first launch, and leaves both alone afterwards. A launch is a new TestWorld given a data folder
 * and a fixed local time; what lasts between launches is the preferences and the files in that
 * folder. The tests compare the service's state with the saved notifications.json.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/services/Application.h"
#include "engine/services/LocalClock.h"
#include "engine/services/LocalNotifications.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/services/NotificationManager.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;

struct NotificationManagerTest : ::testing::Test {
    // One launch of the program on the current preferences and the data dir, at the given local time.
    static engine::LocalNotifications& Launch(squish::testing::TestWorld& test, const char* now,
                                              const squish::testing::TemporaryFolder& data) {
        // The data path and the clock must be set before loading, because the manager uses both
        // when it starts. The returned service belongs to the world passed in, so the reference is
        // good only while that world lives.
        test.World().Get<engine::Application>().SetDataPath(data.Path());
        test.World().Get<engine::LocalClock>().SetNow(*engine::LocalDateTime::Parse(now));
        test.Load(
            [](engine::World& world) { world.CreateGameObject("Notifications").AddComponent<NotificationManager>(); });
        test.Step();
        return test.World().Get<engine::LocalNotifications>();
    }

    squish::testing::ScopedPreferences preferences;
    squish::testing::TemporaryFolder data;
};

TEST_F(NotificationManagerTest, FirstLaunchSchedulesTomorrowAtEightInTheEveningOnItsRegisteredChannel) {
    struct Case {
        const char* launch;
        const char* firstFire;
    };
    // Tomorrow is counted by calendar day, not by the next time it is 20:00. A launch at midnight
    // on May 1 still gets May 2, although 20:00 on May 1 lies ahead, and February 29 rolls over to
    // March 1.
    for (const Case& c :
         {Case{"2024-05-01T23:59:00", "2024-05-02T20:00:00"}, Case{"2024-05-01T00:00:00", "2024-05-02T20:00:00"},
          Case{"2024-05-01T20:30:00", "2024-05-02T20:00:00"}, Case{"2024-02-29T23:59:59", "2024-03-01T20:00:00"}}) {
        // Each case needs its own preferences and folder; otherwise the setup flag stored by the
        // case before would stop this one from scheduling.
        squish::testing::ScopedPreferences freshInstall;
        squish::testing::TemporaryFolder freshData;
        squish::testing::TestWorld test;
        const engine::LocalNotifications& service = Launch(test, c.launch, freshData);

        ASSERT_EQ(service.Channels().size(), 1u);
        const engine::NotificationChannel& channel = service.Channels()[0];
        EXPECT_EQ(channel.Id, "com.mellowby.squoosh.notification");
        EXPECT_EQ(channel.Name, "Default Channel");
        EXPECT_EQ(channel.Description, "Generic notifications");
        EXPECT_EQ(static_cast<int>(channel.Importance), 3);
        // The service drops notifications on channels it does not know, so one scheduled shows the order.
        ASSERT_EQ(service.Scheduled().size(), 1u) << c.launch;
        const engine::ScheduledNotification& reminder = service.Scheduled()[0];
        EXPECT_EQ(reminder.ChannelId, "com.mellowby.squoosh.notification");
        EXPECT_EQ(reminder.Content.Title, "It's time to relax!");
        EXPECT_EQ(reminder.Content.Text, "Discover new slimes!");
        EXPECT_EQ(reminder.Content.FireTime.ToString(), c.firstFire) << c.launch;
        // The first fire time is a single moment; this interval is what makes the reminder daily.
        EXPECT_EQ(reminder.Content.RepeatInterval, 24h);
        EXPECT_TRUE(GameDataRepository<GameDataKeys>::GetBool(GameDataKeys::IsNotificationSetup));
        // The reminder must also be on disk, since a later launch starts with a new service.
        EXPECT_NE(freshData.Read("notifications.json").find("\"fireTime\":\"" + std::string(c.firstFire) + "\""),
                  std::string::npos);
    }
}

TEST_F(NotificationManagerTest, LaterLaunchesRegisterAndScheduleNothing) {
    {
        // The inner block ends the first world before the file is read and the next launch begins.
        squish::testing::TestWorld first;
        Launch(first, "2024-05-01T10:00:00", data);
    }
    const std::string afterFirst = data.Read("notifications.json");
    preferences.Reopen();
    // The second time lies well after the first fire time. Had the manager scheduled again, the
    // fire time would be June 2 instead of May 2.
    for (const char* now : {"2024-05-02T10:00:00", "2024-06-01T21:00:00"}) {
        squish::testing::TestWorld later;
        const engine::LocalNotifications& service = Launch(later, now, data);
        // This world's service is new, so the single reminder it lists comes from the data folder.
        EXPECT_EQ(service.Scheduled().size(), 1u);
        EXPECT_EQ(service.Scheduled()[0].Content.FireTime.ToString(), "2024-05-02T20:00:00");
    }
    // Comparing the whole file also catches a change that the two checks above would miss.
    EXPECT_EQ(data.Read("notifications.json"), afterFirst);
}

}  // namespace
