#include "engine/backend/web/BrowserFrames.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace engine {
namespace {

struct Running {
    BrowserFrames::Frame frame;
    double lastMilliseconds = 0.0;
};

// One run at a time; it lives as long as the page asks for frames.
std::unique_ptr<Running> running;

void RunOne(void*) {
    const double now = emscripten_get_now();
    const float seconds = static_cast<float>((now - running->lastMilliseconds) / 1000.0);
    running->lastMilliseconds = now;
    if (running->frame(seconds)) return;
    emscripten_cancel_main_loop();
    // Released only now that the call which said so has returned: it may have held what that call used.
    running.reset();
}

}  // namespace

void BrowserFrames::Start(Frame frame) {
    running = std::make_unique<Running>(Running{std::move(frame), emscripten_get_now()});
    // 0 frames a second: the browser's own pace (requestAnimationFrame). No simulated infinite loop, so main
    // returns and what it built on the heap stays.
    emscripten_set_main_loop_arg(&RunOne, nullptr, 0, EM_FALSE);
}

}  // namespace engine
