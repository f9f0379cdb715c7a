#pragma once

#include "game/core/EventKeys.h"

// A view that can also play the progress system's effects.
class IEffectsResolver {
public:
    virtual ~IEffectsResolver() = default;
    virtual void Play(ProgressSystemEffect effect) = 0;
};
