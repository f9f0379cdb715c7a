#pragma once

#include <string>
#include <vector>

#include "engine/scene/Subsystem.h"
#include "engine/services/NotificationData.h"

namespace engine {

class Application;
class World;

// The phone's local notification service: channels and scheduled, possibly repeating, notifications. Like
// the phone's, it keeps them across launches, in notifications.json in the data dir, which it reads when
// first used and rewrites whole after every change.
class LocalNotifications : public Subsystem {
public:
    static constexpr const char* FileName = "notifications.json";

    explicit LocalNotifications(World& world);

    // Registering an identifier again replaces that channel's settings.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    // The new notification's id, or -1 when the channel is not registered (the service drops those).
    int SendNotification(const Notification& notification, const std::string& channelId);

    const std::vector<NotificationChannel>& Channels() const { return channels; }
    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled; }

private:
    void Load();
    void Save() const;

    Application& application;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
};

}  // namespace engine
