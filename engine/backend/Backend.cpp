/*
 * Ties a world to a window, its drawing, events, sound and clipboard. The constructor opens the
 * parts and then registers itself with the world; the destructor withdraws those registrations
 * while the parts still exist. In a frame, PumpEvents brings in size and input, RenderScene and
 * RenderImmediate draw, and EndFrame reads back the picture if somebody asked for it, presents it
 * and sweeps the caches.
 */
#include "engine/backend/Backend.h"

#include <epoxy/gl.h>
#include <malloc.h>

#include <optional>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/AudioDevice.h"
#include "engine/backend/EventPump.h"
#include "engine/backend/FontAtlas.h"
#include "engine/backend/GlWindow.h"
#include "engine/backend/MaterialIcons.h"
#include "engine/backend/QuadBatch.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/backend/SystemClipboard.h"
#include "engine/backend/TextRenderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/UiRenderer.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/Clipboard.h"
#include "engine/services/ScreenCapture.h"

namespace engine {
namespace {

// Null means a run without text: both failures are logged rather than thrown. A font file named in
// the settings that can't be opened isn't replaced by the system's font.
std::unique_ptr<FontAtlas> OpenFont(const std::string& fontFile) {
    std::optional<std::filesystem::path> file;
    if (!fontFile.empty()) {
        file = fontFile;
    } else {
        file = FontAtlas::FindSystemFont();
    }
    if (!file) {
        Log::Error("No font for text: none of " + FontAtlas::SearchedPlaces() +
                   " exists (install fonts-dejavu-core). Text is not drawn.");
        return nullptr;
    }
    try {
        return std::make_unique<FontAtlas>(*file);
    } catch (const EngineError& error) {
        Log::Error(std::string(error.what()) + " Text is not drawn.");
        return nullptr;
    }
}

void ReadBack(int width, int height, FrameImage& image) {
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows are packed without padding, which is the layout the row size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // OpenGL returns the bottom row first, while the image starts at the top: of 3 rows, image
        // row 0 is copied from row 2.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    // What blending left in the frame's alpha is no part of the picture.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
}

// A software GL (the only one on machines without a GPU) allocates and frees tens of megabytes for every draw of
// a large mesh. Left to its defaults, the allocator maps, zeroes and unmaps them each time, which took half of
// a slime frame's time; kept on the heap and not handed back, they are reused.
void KeepLargeAllocations() {
    // This is glibc's allocator. Setting either threshold also turns off its own adjusting of
    // them, so the values hold for the whole process.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the top of the heap goes back to the system only once it exceeds 256 MiB.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace

// The order of the members matters. They are built from top to bottom and destroyed in reverse, so
// the window with its OpenGL context comes first and goes last, and font, batch, scene and
// textures exist before the members that are handed them.
struct Backend::Parts {
    explicit Parts(const BackendSettings& settings)
        : window(settings),
          font(OpenFont(settings.fontFile)),
          text(font.get(), batch),
          scene(textures),
          icons(scene),
          ui(batch, text, textures, icons) {}

    GlWindow window;
    EventPump pump;
    TextureCache textures;
    QuadBatch batch;
    std::unique_ptr<FontAtlas> font;
    TextRenderer text;
    SceneRenderer scene;
    MaterialIcons icons;
    UiRenderer ui;
    // Stays empty when the settings turn sound off.
    std::optional<AudioDevice> sound;
    SystemClipboard clipboard;
    // Receivers waiting for the end of the current frame.
    std::vector<std::function<void(const FrameImage&)>> captures;
    // Kept between frames so that its pixel buffer can be reused.
    FrameImage captured;
};

// The parts are built before the body runs, so an EngineError thrown while opening them leaves the
// world without a renderer or clipboard pointing here.
Backend::Backend(World& world, const BackendSettings& settings)
    : world(world), parts(std::make_unique<Parts>(settings)) {
    KeepLargeAllocations();
    if (settings.sound) parts->sound.emplace(world.Get<AudioMixer>());
    // A headless run keeps its clipboard in memory, apart from the desktop's.
    if (!parts->window.Headless()) world.Get<Clipboard>().Connect(&parts->clipboard);
    // Done before the world gets its renderer, so the screen already has the drawable's size when
    // the first frame is drawn.
    FollowWindowSize();
    if (const float dpi = parts->window.Dpi(); dpi > 0.0f) world.GetScreen().SetDpi(dpi);
    world.SetRenderer(this);
    // Lets work posted from another thread end a sleep in WaitForEvents.
    if (!settings.headless) world.GetMainThreadQueue().SetWakeUp(&EventPump::WakeUp);
}

// The world holds plain pointers to this object and its clipboard, so they are cleared here,
// before the parts are destroyed. The world must therefore still be alive.
Backend::~Backend() {
    if (!parts->window.Headless()) world.Get<Clipboard>().Connect(nullptr);
    world.GetMainThreadQueue().SetWakeUp({});
    world.SetRenderer(nullptr);
}

bool Backend::PumpEvents() {
    // The size comes first so that the pump handles this frame's events with the current window
    // space.
    FollowWindowSize();
    return parts->pump.Pump(world);
}

void Backend::WaitForEvents(double seconds) { EventPump::WaitForEvent(seconds); }

void Backend::FollowWindowSize() {
    const GlWindow& window = parts->window;
    // Window units and pixels can differ: on a dense display a window of 540 by 960 units may have
    // 1080 by 1920 pixels. The pump gets both, the screen only the pixels.
    const PointerSpace space{window.Width(), window.Height(), window.PixelWidth(), window.PixelHeight()};
    parts->pump.SetSpace(space);
    world.GetScreen().SetSize(space.pixelWidth, space.pixelHeight);
}

void Backend::RequestCapture(std::function<void(const FrameImage&)> receiver) {
    parts->captures.push_back(std::move(receiver));
}

void Backend::Finish() { glFinish(); }

bool Backend::Headless() const { return parts->window.Headless(); }

void Backend::RenderScene(World& frameWorld) {
    const Screen& screen = frameWorld.GetScreen();
    parts->scene.Render(frameWorld, screen.Width(), screen.Height());
    // Canvases are drawn after the scene and so lie over it.
    parts->ui.DrawCanvases(frameWorld, screen.Width(), screen.Height());
}

void Backend::RenderImmediate(World& frameWorld) {
    const Screen& screen = frameWorld.GetScreen();
    parts->ui.DrawImmediate(frameWorld, screen.Width(), screen.Height());
}

void Backend::EndFrame(World& frameWorld) {
    auto& screenshots = frameWorld.Get<ScreenCapture>();
    if (!screenshots.Pending().empty()) {
        for (const ScreenCapture::Request& request : screenshots.TakePending()) {
            // A screenshot becomes an ordinary capture, so a single read-back serves all the
            // requests of a frame.
            RequestCapture([file = request.Path](const FrameImage& image) { WritePng(file, image); });
        }
    }
    if (!parts->captures.empty()) {
        const Screen& screen = frameWorld.GetScreen();
        // Read before Present, since the back buffer's contents are undefined once it has been
        // swapped.
        ReadBack(screen.Width(), screen.Height(), parts->captured);
        // Taken out first: a receiver may ask for the next frame's capture.
        auto receivers = std::move(parts->captures);
        // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared before
        // receivers can add to it.
        parts->captures.clear();
        for (auto& receiver : receivers) RunGuarded([&] { receiver(parts->captured); });
    }
    parts->window.Present(frameWorld.Get<Application>().TargetFrameRate());
    parts->textures.Sweep();
    parts->scene.Meshes().Sweep();
}

}  // namespace engine
