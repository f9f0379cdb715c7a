#pragma once

#include <functional>
#include <memory>

#include "engine/backend/BackendSettings.h"
#include "engine/backend/FrameImage.h"
#include "engine/scene/FrameRenderer.h"

namespace engine {

class World;

// The runtime under a world: a window (or, headless, SDL's offscreen surface) with an OpenGL context, the
// renderer of the world's frames, the event pump, the sound output and, in a window, the desktop's clipboard.
// The web build has a twin of it (web/Backend.cpp): the page's canvas with WebGL2 and the page's events, driven
// by the browser's frames (web/BrowserFrames.h) instead of a loop. A window
// holds to the frame rate the world's Application targets, on top of vsync; a headless run presents at once. One frame:
//     backend.PumpEvents();      // this frame's touches and keys, queued on the world's input
//     world.RunFrame(seconds);   // updates, then draws through the backend and presents
// Create the backend after the world and destroy it before; only one exists at a time.
class Backend final : public FrameRenderer {
public:
    // Opens everything and becomes the world's renderer, with the world's screen set to the drawable size in
    // pixels. Throws EngineError saying why when no GL context can be made (a run can then go on without
    // drawing). A missing font or sound device is logged and the run goes on without text or sound.
    Backend(World& world, const BackendSettings& settings = {});
    ~Backend() override;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Drains the window system's events into the world's input and follows the window's size; false once the
    // window was closed (the world has been asked to quit).
    bool PumpEvents();
    // Sleeps until the window system has an event (work posted to the world's main-thread queue makes one) or
    // the seconds run out; see World::NextFrameDue for when a loop may.
    void WaitForEvents(double seconds);

    // The frame being ended is read back before it is presented and handed over, once. The screenshots asked
    // of the world's ScreenCapture are written the same way, as PNG files.
    void RequestCapture(std::function<void(const FrameImage&)> receiver);

    // Waits for the GPU to finish the frames handed to it, so a measurement includes their drawing.
    void Finish();

    bool Headless() const;

    // Whether the platform may end the program with no event it hears in time to save: a browser closes a page
    // so (a phone's task switcher, a tab killed in the background), while a desktop window is closed through
    // the program.
    static bool MayEndUnannounced();
    // Brings the world's time up to the clock's where the platform passes time without frames (a resting page),
    // so that what reads the game between frames reads it as it is; nothing to do where frames or waits pass it.
    static void CatchUpWithTheClock();

    void RenderScene(World& world) override;
    void RenderImmediate(World& world) override;
    void EndFrame(World& world) override;

private:
    struct Parts;

    void FollowWindowSize();

    World& world;
    std::unique_ptr<Parts> parts;
};

}  // namespace engine
