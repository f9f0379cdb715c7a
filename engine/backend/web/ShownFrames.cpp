#include "engine/backend/ShownFrames.h"

#include <cstdio>
#include <utility>

#include "engine/backend/Backend.h"
#include "engine/backend/web/BrowserFrames.h"
#include "engine/scene/World.h"

namespace engine {

// A page can't close itself, so it says over its last frame that the toy has ended, rather than standing there
// as if it still ran.
void ShownFrames::Run(Backend& backend, World& world, Callbacks callbacks) {
    const auto frame = [&backend, callbacks = std::move(callbacks)](float elapsed) {
        if (callbacks.frame(elapsed)) {
            if (const std::optional<double> rest = callbacks.rest()) backend.WaitForEvents(*rest);
            return true;
        }
        callbacks.over();
        std::fputs("squish: the toy has ended; reload the page to play again\n", stderr);
        return false;
    };
    // As in a window's wait, the time rested passes in the world without a frame; here as it goes, so that the
    // page's hooks read the time as it is.
    BrowserFrames::Start(frame, [&world](float seconds) { world.PassIdleTime(seconds); });
}

bool ShownFrames::HeadlessRunsAvailable() { return false; }

}  // namespace engine
