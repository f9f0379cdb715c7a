#pragma once

#include "engine/scene/Component.h"

// Sets up, once per install, the daily reminder that the phone shows at 20:00 local time from the day after
// the first launch. The phone keeps it across launches; nothing here changes it afterwards.
class NotificationManager : public engine::Component {
public:
    static constexpr const char* ChannelId = "com.mellowby.squoosh.notification";

protected:
    void Start() override;
};
