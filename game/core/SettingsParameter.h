/*
 * Member names double as the stored keys: Music, Sound and Vibro.
 */
#pragma once

#include "engine/scene/EnumName.h"

SQUISH_ENUM(SettingsParameter, Music = 0, Sound = 1, Vibro = 2)
