/*
 * Checks that notification channels and scheduled notifications survive a restart through one JSON
 * file in the data folder. A launch is played by a new world on the same folder, so whatever the
 * second world knows must have come from disk. Other cases cover a notification without a
 * registered channel and files that cannot be parsed, which are renamed rather than overwritten.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using engine::LocalNotifications;
using namespace std::chrono_literals;

const engine::NotificationChannel channel{"reminders", "Default Channel", "Generic notifications",
                                          engine::NotificationImportance::Default};
// Parse returns an optional that is dereferenced here without a check, so the text must be a valid
// time. The 24 h is the repeat interval.
const engine::Notification reminder{"It's time", "Come back", *engine::LocalDateTime::Parse("2024-05-02T20:00:00"),
                                    24h};

struct LocalNotificationsTest : ::testing::Test {
    // One launch of the program on the data dir.
    std::unique_ptr<engine::World> Launch() {
        auto world = std::make_unique<engine::World>();
        // The path is set before the notification service is first fetched, so that the service
        // finds this folder's file.
        world->Get<engine::Application>().SetDataPath(folder.Path());
        return world;
    }

    squish::testing::LogCapture log;
    squish::testing::TemporaryFolder folder;
};

TEST_F(LocalNotificationsTest, ChannelsAndNotificationsAreKeptAcrossLaunches) {
    {
        // The first world ends with this block, before the file is inspected and loaded again.
        auto world = Launch();
        LocalNotifications& service = world->Get<LocalNotifications>();
        service.RegisterNotificationChannel(channel);
        // Ids count up from 1.
        EXPECT_EQ(service.SendNotification(reminder, "reminders"), 1);
    }
    // Pins the stored format: the importance is written as a number and the 24 h interval as 86400
    // seconds.
    EXPECT_EQ(folder.Read("notifications.json"),
              R"({"channels":[{"id":"reminders","name":"Default Channel","description":"Generic notifications",)"
              R"("importance":3}],"notifications":[{"id":1,"channel":"reminders","title":"It's time",)"
              R"("text":"Come back","fireTime":"2024-05-02T20:00:00","repeatInterval":86400}]})"
              "\n");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"notifications.json"});

    auto world = Launch();
    LocalNotifications& service = world->Get<LocalNotifications>();
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(service.Channels()[0].Description, "Generic notifications");
    ASSERT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled()[0].Content.FireTime, reminder.FireTime);
    EXPECT_EQ(service.Scheduled()[0].Content.RepeatInterval, 24h);
    // Numbering continues after the loaded id 1; starting again at 1 would give two notifications
    // the same id.
    EXPECT_EQ(service.SendNotification(reminder, "reminders"), 2);
}

TEST_F(LocalNotificationsTest, NotificationOnAnUnregisteredChannelIsDropped) {
    auto world = Launch();
    LocalNotifications& service = world->Get<LocalNotifications>();
    // -1 stands for "not scheduled", as real ids start at 1.
    EXPECT_EQ(service.SendNotification(reminder, "reminders"), -1);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(log.Contains("names the channel \"reminders\", which is not registered"));
}

TEST_F(LocalNotificationsTest, UnreadableFileIsSetAsideAndNamed) {
    // The faults go from broken syntax, through a missing member, to a bad value deep inside,
    // which the message must locate by its path.
    struct Case {
        const char* contents;
        const char* fault;
    };
    for (const Case& c :
         {Case{"{not json", "notifications.json: "}, Case{R"({"channels":[]})", "missing member \"notifications\""},
          Case{R"({"channels":[],"notifications":[{"id":1,"channel":"c","title":"t","text":"x",)"
               R"("fireTime":"tomorrow","repeatInterval":0}]})",
               "notifications[0].fireTime: \"tomorrow\" is not a YYYY-MM-DDTHH:MM:SS local time"}}) {
        // A new folder for each case keeps the number in the set-aside name at 1.
        squish::testing::TemporaryFolder data;
        data.Write("notifications.json", c.contents);
        // Without this, a message from the previous case could satisfy the check below.
        log.Clear();
        engine::World world;
        world.Get<engine::Application>().SetDataPath(data.Path());
        LocalNotifications& service = world.Get<LocalNotifications>();

        // A bad file is dropped as a whole: the third case has a readable channel list, yet the
        // service starts empty.
        EXPECT_TRUE(service.Channels().empty() && service.Scheduled().empty()) << c.contents;
        EXPECT_TRUE(log.Contains(c.fault)) << c.contents;
        // The text is kept unchanged under the new name, so nothing the file held is lost.
        EXPECT_EQ(data.Read("notifications.json.corrupt-1"), c.contents);
        service.RegisterNotificationChannel(channel);
        // Registering a channel writes a new file next to the one set aside.
        EXPECT_EQ(data.List(), (std::vector<std::string>{"notifications.json", "notifications.json.corrupt-1"}));
    }
}

}  // namespace
