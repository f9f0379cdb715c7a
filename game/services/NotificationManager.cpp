/*
 * Registers a notification channel, schedules one repeating notification on it and stores a flag
 * that makes later starts return at once.
 */
#include "game/services/NotificationManager.h"

#include <chrono>

#include "engine/scene/World.h"
#include "engine/services/LocalClock.h"
#include "engine/services/LocalNotifications.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"

using namespace std::chrono_literals;

void NotificationManager::Start() {
    if (GameDataRepository<GameDataKeys>::GetBool(GameDataKeys::IsNotificationSetup, false)) return;
    engine::World& world = GetWorld();
    engine::LocalNotifications& notifications = world.Get<engine::LocalNotifications>();
    // The channel comes first because the notification below is sent to it by id.
    notifications.RegisterNotificationChannel({.Id = ChannelId,
                                               .Name = "Default Channel",
                                               .Description = "Generic notifications",
                                               .Importance = engine::NotificationImportance::Default});
    // From the calendar date, not the time of day, so a launch late in the evening still waits for tomorrow.
    const engine::LocalDateTime tomorrowEvening = world.Get<engine::LocalClock>().Now().Date().Plus(24h).Plus(20h);
    // Launched at 23:30 on the 5th, Date() gives the 5th at 00:00; adding 24 and 20 hours gives
    // the 6th at 20:00.
    notifications.SendNotification({.Title = "It's time to relax!",
                                    .Text = "Discover new slimes!",
                                    .FireTime = tomorrowEvening,
                                    .RepeatInterval = 24h},
                                   ChannelId);
    // Stored last, so a start that fails before this point is repeated at the next launch.
    GameDataRepository<GameDataKeys>::SaveBool(GameDataKeys::IsNotificationSetup, true);
}
