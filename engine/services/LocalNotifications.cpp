/*
 * Keeps the registered channels and scheduled notifications in two lists and mirrors them to a
 * JSON file. The constructor loads the file once; afterwards the lists are the truth, and each
 * successful change saves both of them whole. Loading goes through separate entry structs that are
 * checked before anything reaches the lists, so a faulty file contributes nothing. Without a data
 * path the service works the same, but in memory only.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/DataFile.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonWriter.h"

namespace engine {
namespace {

// The file's shape, member for member.
struct ChannelEntry {
    std::string id;
    std::string name;
    std::string description;
    // Kept as a plain number until Check has seen it, so that a value outside the enum can be
    // reported instead of being cast.
    int importance = 0;
    SQUISH_FIELDS(id, name, description, importance)
};

struct NotificationEntry {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    // Kept as text so that Check can quote a malformed time in its message.
    std::string fireTime;
    // In seconds; zero means the notification fires once.
    std::int64_t repeatInterval = 0;
    SQUISH_FIELDS(id, channel, title, text, fireTime, repeatInterval)
};

struct NotificationsFile {
    std::vector<ChannelEntry> channels;
    std::vector<NotificationEntry> notifications;
    SQUISH_FIELDS(channels, notifications)
};

// Empty when the entries make sense; otherwise what is wrong, naming the entry.
std::string Check(const NotificationsFile& file) {
    // Stops at the first fault. An importance of 7 in the third channel gives
    // "channels[2].importance: 7 is no importance level".
    for (std::size_t i = 0; i < file.channels.size(); ++i) {
        const int importance = file.channels[i].importance;
        if (importance < static_cast<int>(NotificationImportance::None) ||
            importance > static_cast<int>(NotificationImportance::High))
            return "channels[" + std::to_string(i) + "].importance: " + std::to_string(importance) +
                   " is no importance level";
    }
    for (std::size_t i = 0; i < file.notifications.size(); ++i) {
        const NotificationEntry& entry = file.notifications[i];
        const std::string at = "notifications[" + std::to_string(i) + "].";
        // Load dereferences the result of parsing this same text without testing it, so it relies
        // on this check.
        if (!LocalDateTime::Parse(entry.fireTime))
            return at + "fireTime: \"" + entry.fireTime + "\" is not a YYYY-MM-DDTHH:MM:SS local time";
        if (entry.repeatInterval < 0) return at + "repeatInterval: a negative number of seconds";
    }
    return {};
}

}  // namespace

// Load runs in the body, when application and both lists are already constructed; it uses all
// three.
LocalNotifications::LocalNotifications(World& world) : application(world.Get<Application>()) { Load(); }

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    const auto same = std::find_if(channels.begin(), channels.end(),
                                   [&](const NotificationChannel& known) { return known.Id == channel.Id; });
    if (same == channels.end()) {
        channels.push_back(channel);
    } else {
        *same = channel;
    }
    Save();
}

int LocalNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
    const bool registered = std::any_of(channels.begin(), channels.end(),
                                        [&](const NotificationChannel& known) { return known.Id == channelId; });
    if (!registered) {
        Log::Error("the notification \"" + notification.Title + "\" names the channel \"" + channelId +
                   "\", which is not registered; it was not scheduled");
        return -1;
    }
    // One more than the largest id in the list, or 1 when it is empty: ids 1 and 4 give 5, so gaps
    // are not filled. Loaded notifications count too, which keeps new ids distinct from those of
    // earlier launches.
    int id = 1;
    for (const ScheduledNotification& known : scheduled) id = std::max(id, known.Id + 1);
    scheduled.push_back({id, channelId, notification});
    Save();
    return id;
}

void LocalNotifications::Load() {
    if (!application.HasDataPath()) return;
    const std::filesystem::path path = application.DataFilePath(FileName);
    const std::optional<std::string> text = DataFile::Read(path);
    // With no text to load, the service starts with empty lists and logs nothing.
    if (!text) return;
    NotificationsFile file;
    const JsonResult read = ReadJson(*text, file, {.requireEveryField = true});
    // Check looks at the entries only after the reader has filled all of them; otherwise the
    // reader's own message is the fault.
    const std::string fault = read.Ok() ? Check(file) : read.error;
    if (!fault.empty()) {
        // The faulty file is set aside before anything else happens, because the next Save writes
        // to the same path. An empty result only leaves the "kept as" part out of the message.
        const std::filesystem::path aside = DataFile::SetAside(path);
        Log::Error(path.string() + ": " + fault + (aside.empty() ? "" : "; kept as " + aside.string()) +
                   "; starting with no channels or notifications");
        return;
    }
    // From here on nothing can be refused: Check has shown that each importance fits the enum and
    // each time parses.
    for (const ChannelEntry& entry : file.channels)
        channels.push_back(
            {entry.id, entry.name, entry.description, static_cast<NotificationImportance>(entry.importance)});
    for (const NotificationEntry& entry : file.notifications)
        scheduled.push_back({entry.id,
                             entry.channel,
                             {entry.title, entry.text, *LocalDateTime::Parse(entry.fireTime),
                              std::chrono::seconds(entry.repeatInterval)}});
}

void LocalNotifications::Save() const {
    if (!application.HasDataPath()) return;
    JsonWriter out;
    // The member names here must match the fields of ChannelEntry and NotificationEntry. Load
    // requires every field, so a name changed on one side only would make the next launch reject
    // the file.
    out.BeginObject().Key("channels").BeginArray();
    for (const NotificationChannel& channel : channels) {
        out.BeginObject()
            .Member("id", channel.Id)
            .Member("name", channel.Name)
            .Member("description", channel.Description)
            .Member("importance", static_cast<int>(channel.Importance))
            .EndObject();
    }
    out.EndArray().Key("notifications").BeginArray();
    for (const ScheduledNotification& notification : scheduled) {
        out.BeginObject()
            .Member("id", notification.Id)
            .Member("channel", notification.ChannelId)
            .Member("title", notification.Content.Title)
            .Member("text", notification.Content.Text)
            .Member("fireTime", notification.Content.FireTime.ToString())
            .Member("repeatInterval", static_cast<std::int64_t>(notification.Content.RepeatInterval.count()))
            .EndObject();
    }
    out.EndArray().EndObject();
    // The whole text is built before the file is touched.
    DataFile::WriteAtomically(application.DataFilePath(FileName), out.Text() + "\n");
}

}  // namespace engine
