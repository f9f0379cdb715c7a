#pragma once

#include "engine/scene/EnumName.h"

// The keys of the event channels. Several double as keys of the persistent store, where the member's name
// is the stored key, so no two enums of the game may share a member name.

SQUISH_ENUM(FlowControllerEvent, ChangedScreen = 0, PolicyCheckPassed = 1, ShowToast = 2)

SQUISH_ENUM(StoreEvent, ItemHasBeenSelected = 1, RateComplited = 9)

SQUISH_ENUM(StoreViewControllerEvent, ForceSelectedSlime = 0, UpdateScroll = 2)

SQUISH_ENUM(PopupControllerEvent, OnBack = 0)

SQUISH_ENUM(PolicyEvent, IsPolicySigned = 0, NeedAction = 1)

SQUISH_ENUM(ProgressSystemValues, CurrentLevel = 0, CurrentProgress = 1)

// Handed to the progress view directly, not raised on a channel.
SQUISH_ENUM(ProgressSystemEffect, NewLevelAchieved = 0)

SQUISH_ENUM(UserSlimeKey, CurrentUserSlimeNumber = 0, UpdatedUserSlimeSettings = 1, KeptUserSlimes = 2,
            UnreadableKeptUserSlimes = 3)

SQUISH_ENUM(SettingEvent, IsMusicEnabledValueChanged = 0, IsSoundEnabledValueChanged = 1,
            IsVibroEnabledValueChanged = 2)
