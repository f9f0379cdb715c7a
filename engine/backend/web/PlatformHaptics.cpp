#include "engine/backend/PlatformHaptics.h"

#include <emscripten/emscripten.h>

namespace {

// A phone's vibrator has no strength: a weaker pulse is a shorter one.
EM_JS(void, squish_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

namespace engine {

PlatformHaptics::PlatformHaptics() = default;

PlatformHaptics::~PlatformHaptics() = default;

void PlatformHaptics::Pulse(float strength, int milliseconds) {
    const int length = static_cast<int>(static_cast<float>(milliseconds) * strength + 0.5f);
    if (length > 0) squish_vibrate(length);
}

}  // namespace engine
