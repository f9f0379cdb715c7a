#include "engine/backend/web/BrowserFrames.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace engine {
namespace {

struct Running {
    BrowserFrames::Frame frame;
    BrowserFrames::Rested rested;
    double lastMilliseconds = 0.0;
    // While resting: until when at the latest (milliseconds of emscripten_get_now).
    bool resting = false;
    double restEnd = 0.0;
};

// One run at a time; it lives as long as the page asks for frames.
std::unique_ptr<Running> running;

struct RestWatch {
    bool (*changed)(void*) = nullptr;
    void* context = nullptr;

    bool Changed() const { return changed && changed(context); }
};
RestWatch restWatch;

void RunOne(void*) {
    const double now = emscripten_get_now();
    const auto seconds = static_cast<float>((now - running->lastMilliseconds) / 1000.0);
    running->lastMilliseconds = now;
    if (running->resting) {
        if (now < running->restEnd && !restWatch.Changed()) {
            running->rested(seconds);
            return;
        }
        running->resting = false;
    }
    if (running->frame(seconds)) return;
    emscripten_cancel_main_loop();
    // Released only now that the call which said so has returned: it may have held what that call used.
    running.reset();
}

}  // namespace

void BrowserFrames::Start(Frame frame, Rested rested) {
    running = std::make_unique<Running>(Running{std::move(frame), std::move(rested), emscripten_get_now()});
    // 0 frames a second: the browser's own pace (requestAnimationFrame). No simulated infinite loop, so main
    // returns and what it built on the heap stays.
    emscripten_set_main_loop_arg(&RunOne, nullptr, 0, EM_FALSE);
}

void BrowserFrames::Rest(double seconds) {
    if (!running) return;
    running->resting = true;
    running->restEnd = emscripten_get_now() + seconds * 1000.0;
}

void BrowserFrames::Wake() {
    if (running) running->restEnd = 0.0;
}

void BrowserFrames::WatchWhileResting(bool (*changed)(void* context), void* context) { restWatch = {changed, context}; }

}  // namespace engine
