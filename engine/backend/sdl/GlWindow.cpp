#include "engine/backend/sdl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/scene/EngineError.h"
#include "engine/scene/Log.h"
#include "engine/storage/ImageFile.h"

namespace engine {
namespace {

// Room left on the desktop for the window's title bar and the desktop's own panels.
constexpr float DesktopHeightShare = 0.92f;

std::string SdlError() { return SDL_GetError(); }

void SetContextAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

// The logical size scaled down, keeping its shape, to fit the desktop it opens on.
void FitToDesktop(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                  static_cast<float>(usable.h) * DesktopHeightShare / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
}

// The video system and its GL driver, once started, stay for the life of the process. SDL would otherwise
// unload the driver with the last window and load it again for the next, which costs time and orphans what
// the driver still held (it shows as leaks). Only a switch between a window and a headless run starts it anew.
void StartVideo(bool headless) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const bool offscreen = std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
        if (offscreen == headless) return;
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Headless runs always take the offscreen driver, whatever the environment asks for; a window takes the
    // one the environment names, or SDL's choice.
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw EngineError("Can't start the video system (" + SdlError() +
                          (headless ? ")." : "). Without a display, use a headless run."));
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        const std::string reason = SdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw EngineError("No OpenGL library can be loaded (" + reason + ").");
    }
    // Without a display SDL falls back to a driver that shows nothing, which is no window. The video system
    // stays up all the same, ready for a headless run.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!headless && (driver == "offscreen" || driver == "dummy")) {
        throw EngineError("No display to open a window on. Without a display, use a headless run.");
    }
}

// In Hz; 0 where the display does not say (a virtual display).
int RefreshRateOf(SDL_Window* window) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) != 0) return 0;
    return mode.refresh_rate;
}

// The picture the desktop shows for the window in its task bar and switcher. A missing picture costs only
// that, so it is a warning.
void ShowIcon(SDL_Window* window, const std::string& iconFile) {
    if (iconFile.empty()) return;
    std::string error;
    const TextureRef icon = ImageFile::Load(iconFile, iconFile, error);
    if (!icon) {
        Log::Warning("The window has no icon: " + error);
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon->Pixels().data()), icon->Width(),
                                           icon->Height(), 32, icon->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning("The window has no icon (" + SdlError() + ").");
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

GlWindow::GlWindow(const BackendSettings& settings) : headless(settings.headless) {
    if (settings.width <= 0 || settings.height <= 0) throw EngineError("The screen size must be positive.");
    StartVideo(headless);
    try {
        Open(settings);
        if (!headless) {
            ShowIcon(window, settings.iconFile);
            SDL_ShowWindow(window);
        }
    } catch (...) {
        DestroyWindow();
        throw;
    }
}

GlWindow::~GlWindow() { DestroyWindow(); }

void GlWindow::Open(const BackendSettings& settings) {
    int width = settings.width, height = settings.height;
    if (!headless) FitToDesktop(width, height);
    MakeContext(settings, width, height);
    if (!headless) limiter.emplace(FrameLimiter::SteadyTimer(), swapIntervalAccepted, RefreshRateOf(window));
}

// One window and one context, never multisampled: the renderer smooths the slime's edges itself, which costs a
// software rasterizer far less than samples would, and a window made again to drop them would double the wait for
// the first frame.
void GlWindow::MakeContext(const BackendSettings& settings, int width, int height) {
    if (TryContext(settings, width, height, false)) return;
    if (TryContext(settings, width, height, true)) return;
    throw EngineError("No OpenGL 3.3 core or OpenGL ES 3.0 context can be made (" + SdlError() + ").");
}

bool GlWindow::TryContext(const BackendSettings& settings, int width, int height, bool gles) {
    SetContextAttributes(gles);
    // Hidden until its context is settled, so a window made again for OpenGL ES never flashes up twice.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) throw EngineError("Can't open a window (" + SdlError() + ").");
    context = SDL_GL_CreateContext(window);
    const bool usable =
        context && SDL_GL_MakeCurrent(window, context) == 0 &&
        (gles ? !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30 : epoxy_is_desktop_gl() && epoxy_gl_version() >= 33);
    if (!usable) {
        const std::string reason = SdlError();
        DestroyWindow();
        SDL_SetError("%s", reason.c_str());
        return false;
    }
    // Vsync where the display has it; headless frames go as fast as they are made.
    swapIntervalAccepted = SDL_GL_SetSwapInterval(headless ? 0 : 1) == 0;
    return true;
}

void GlWindow::DestroyWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

bool GlWindow::IsGles() const { return !epoxy_is_desktop_gl(); }

std::string GlWindow::Renderer() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

int GlWindow::Samples() const {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

std::uint32_t GlWindow::WindowId() const { return SDL_GetWindowID(window); }

int GlWindow::Width() const {
    int width = 0;
    SDL_GetWindowSize(window, &width, nullptr);
    return width;
}

int GlWindow::Height() const {
    int height = 0;
    SDL_GetWindowSize(window, nullptr, &height);
    return height;
}

int GlWindow::PixelWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window, &width, nullptr);
    return width;
}

int GlWindow::PixelHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window, nullptr, &height);
    return height;
}

float GlWindow::Dpi() const {
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) != 0) return 0.0f;
    return dpi;
}

void GlWindow::Present(int targetFrameRate) {
    SDL_GL_SwapWindow(window);
    if (limiter) limiter->AfterSwap(targetFrameRate);
}

}  // namespace engine
