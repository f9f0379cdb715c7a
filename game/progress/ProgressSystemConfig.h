#pragma once

#include "engine/math/AnimationCurve.h"

// How squishing time becomes levels: the curve, evaluated at time / maxTime, times maxLevel gives the level
// and the fraction of the next one.
struct ProgressSystemConfig {
    int maxLevel = 0;
    // Seconds of squishing at which the curve is evaluated at 1; expected to be positive.
    int maxTime = 0;
    engine::AnimationCurve progressSpeed;
    // Seconds of squishing between saves of the time, besides those at a new level, in the background and at
    // the run's end: what a program ended with no warning loses at most.
    float saveInterval = 5.0f;
};
