#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/backend/BackendSettings.h"
#include "engine/backend/FrameLimiter.h"

struct SDL_Window;

namespace engine {

// The SDL window and its OpenGL context: desktop OpenGL 3.3 core where there is one, OpenGL ES 3.0 where not;
// the renderer keeps to what both have. Headless, the window lives on SDL's offscreen driver and nothing
// is shown.
class GlWindow {
public:
    // Throws EngineError saying why when no window or no GL context can be made.
    explicit GlWindow(const BackendSettings& settings);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool Headless() const { return headless; }
    bool IsGles() const;
    // GL_RENDERER, and how many samples a pixel of the frame has (0 without multisampling).
    std::string Renderer() const;
    int Samples() const;
    std::uint32_t WindowId() const;

    // Size in the window system's units (which mouse events use) and in pixels (which GL draws), differing
    // on a high-density display.
    int Width() const;
    int Height() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Dpi() const;

    // Shows the frame. A window waits for the display (vsync) and, with a target frame rate above zero, no
    // less than one period of that rate since the last frame; where vsync isn't honoured and there is no target,
    // one period of the display's refresh rate. A headless run never waits.
    void Present(int targetFrameRate);

private:
    void Open(const BackendSettings& settings);
    void MakeContext(const BackendSettings& settings, int width, int height);
    bool TryContext(const BackendSettings& settings, int width, int height, bool gles);
    void DestroyWindow();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool headless = false;
    bool swapIntervalAccepted = false;
    std::optional<FrameLimiter> limiter;
};

}  // namespace engine
