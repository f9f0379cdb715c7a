/*
 * Keys for the preference store, where renaming a member orphans its saved value.
 */
#pragma once

#include "engine/scene/EnumName.h"

SQUISH_ENUM(GameDataKeys, IsSoundEnabled = 0, IsFirstLaunch = 1, IsAcceptedPolicy = 2, IsAnalyticsEnabled = 3,
            IsRatePopupShown = 4, IsNotificationSetup = 5, IsReducedMotionEnabled = 6)
