#pragma once

#include <chrono>
#include <string>

#include "engine/services/LocalDateTime.h"

namespace engine {

// The notification service's importance levels, with the service's own numbers.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
};

struct Notification {
    std::string Title;
    std::string Text;
    // Local time; the service fires it when the phone's local clock reaches it.
    LocalDateTime FireTime;
    // Zero for a notification that fires once.
    std::chrono::seconds RepeatInterval{0};
};

struct ScheduledNotification {
    int Id = 0;
    std::string ChannelId;
    Notification Content;
};

}  // namespace engine
