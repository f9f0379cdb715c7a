/*
 * Plays rumble on the first haptic device that supports it, and does nothing when there is none.
 */
#include "engine/backend/PlatformHaptics.h"

#include <SDL.h>

namespace engine {

PlatformHaptics::PlatformHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    // The loop stops at the first device that accepts rumble; those that open but refuse it are
    // closed again.
    for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic && SDL_HapticRumbleInit(haptic) == 0) {
            device = haptic;
        } else if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
}

PlatformHaptics::~PlatformHaptics() {
    if (device) SDL_HapticClose(static_cast<SDL_Haptic*>(device));
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void PlatformHaptics::Pulse(float strength, int milliseconds) {
    if (device) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device), strength, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
