#pragma once

#include "engine/scene/EnumName.h"

// Every screen is a popup; its title is also the screen name that analytics reports.
SQUISH_ENUM(PopupTitle, Settings = 0, SlimesShowcase = 2, Policy = 3, Slime = 4, Rate = 6, UserSlime = 7)
