#pragma once

namespace engine {

// What a liquid voice should sound like now: the rates and levels of the events a wet, sticky mass makes
// when something works it. Zero everywhere is silence; GrainSource carries one and the mixer's LiquidSynth
// renders it.
struct LiquidTexture {
    // Bubbles ringing at their Minnaert pitch (exponentially decaying sines that rise as they close), started
    // at random at this rate.
    float bubblesPerSecond = 0.0f;
    // Scales every bubble's pitch: above 1 the bubbles are smaller and ring higher and shorter.
    float bubblePitch = 1.0f;
    // Sliding friction: noise whose loudness (0..1) and brightness (0..1) follow the sliding speed.
    float friction = 0.0f;
    float brightness = 0.5f;
    // Crackle: tiny bright clicks at this rate.
    float cracklesPerSecond = 0.0f;
    // Sticky tearing: short bursts of band-passed noise at this rate.
    float tearsPerSecond = 0.0f;
    // Squelches: a low thump with a burst of small bubbles, at this rate.
    float popsPerSecond = 0.0f;
};

}  // namespace engine
