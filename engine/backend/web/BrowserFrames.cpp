#include "engine/backend/web/BrowserFrames.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <memory>

// web/frames.lib.js.
extern "C" {
void squish_frames_watch_layout(void (*changed)(void* userData), void* userData);
void squish_frames_resting(int resting);
}

namespace engine {
namespace {

struct Running {
    BrowserFrames::Frame frame;
    BrowserFrames::Rested rested;
    double lastMilliseconds = 0.0;
    // The last frame's length: the frame after a rest is as long, as a window's after its wait.
    float lastFrameSeconds = 0.0f;
    bool resting = false;
    // The timer that ends a rest of a bounded length (emscripten_set_timeout's id), or 0.
    long restTimer = 0;
};

// One run at a time; it lives as long as the page asks for frames.
std::unique_ptr<Running> running;

float SecondsSince(double milliseconds, double now) { return static_cast<float>((now - milliseconds) / 1000.0); }

void RunOne(void*) {
    const double now = emscripten_get_now();
    const float seconds = SecondsSince(running->lastMilliseconds, now);
    running->lastMilliseconds = now;
    running->lastFrameSeconds = seconds;
    if (running->frame(seconds)) return;
    emscripten_cancel_main_loop();
    squish_frames_watch_layout(nullptr, nullptr);
    // Released only now that the call which said so has returned: it may have held what that call used.
    running.reset();
}

void OnLayoutChanged(void*) { BrowserFrames::Wake(); }

void OnRestOver(void*) {
    if (running) running->restTimer = 0;
    BrowserFrames::Wake();
}

}  // namespace

void BrowserFrames::Start(Frame frame, Rested rested) {
    running = std::make_unique<Running>(Running{std::move(frame), std::move(rested), emscripten_get_now()});
    squish_frames_watch_layout(&OnLayoutChanged, nullptr);
    // 0 frames a second: the browser's own pace (requestAnimationFrame). No simulated infinite loop, so main
    // returns and what it built on the heap stays.
    emscripten_set_main_loop_arg(&RunOne, nullptr, 0, EM_FALSE);
}

void BrowserFrames::Rest(double seconds) {
    if (!running || running->resting) return;
    running->resting = true;
    // The frame asking returns into the browser's loop, which sees the pause and asks for no more frames.
    emscripten_pause_main_loop();
    if (std::isfinite(seconds))
        running->restTimer = emscripten_set_timeout(&OnRestOver, std::max(0.0, seconds * 1000.0), nullptr);
    squish_frames_resting(1);
}

void BrowserFrames::Wake() {
    if (!running || !running->resting) return;
    running->resting = false;
    if (running->restTimer != 0) emscripten_clear_timeout(running->restTimer);
    running->restTimer = 0;
    // What the rest passed beyond a frame's length goes into the world now; the frame that follows has the
    // length of the one before the rest.
    const double now = emscripten_get_now();
    const float rested = std::max(0.0f, SecondsSince(running->lastMilliseconds, now) - running->lastFrameSeconds);
    running->rested(rested);
    running->lastMilliseconds += rested * 1000.0;
    squish_frames_resting(0);
    emscripten_resume_main_loop();
}

void BrowserFrames::CatchUp() {
    if (!running || !running->resting) return;
    const double now = emscripten_get_now();
    running->rested(SecondsSince(running->lastMilliseconds, now));
    running->lastMilliseconds = now;
}

}  // namespace engine
