#include "engine/backend/Backend.h"

#include <malloc.h>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/AudioDevice.h"
#include "engine/backend/BakedFontAtlas.h"
#include "engine/backend/Gl.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/PlatformHaptics.h"
#include "engine/backend/sdl/EventPump.h"
#include "engine/backend/sdl/FontAtlas.h"
#include "engine/backend/sdl/GlWindow.h"
#include "engine/backend/sdl/SystemClipboard.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/Clipboard.h"
#include "engine/services/Haptics.h"

namespace engine {
namespace {

std::unique_ptr<GlyphSource> OpenBakedFont(const std::string& folder) {
    std::string error;
    std::unique_ptr<BakedFontAtlas> atlas = BakedFontAtlas::Load(folder, error);
    if (!atlas) Log::Error(error + ". Text is not drawn.");
    return atlas;
}

std::unique_ptr<GlyphSource> OpenFont(const std::string& fontFile) {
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

// A software GL (the only one on machines without a GPU) allocates and frees tens of megabytes for every draw of
// a large mesh. Left to its defaults, the allocator maps, zeroes and unmaps them each time, which took half of
// a slime frame's time; kept on the heap and not handed back, they are reused.
void KeepLargeAllocations() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace

struct Backend::Parts {
    explicit Parts(const BackendSettings& settings)
        : window(settings),
          font(settings.bakedFontFolder.empty() ? OpenFont(settings.fontFile)
                                                : OpenBakedFont(settings.bakedFontFolder)),
          gl(font.get()) {}

    GlWindow window;
    EventPump pump;
    std::unique_ptr<GlyphSource> font;
    GlRenderer gl;
    std::optional<AudioDevice> sound;
    PlatformHaptics haptics;
    SystemClipboard clipboard;
};

Backend::Backend(World& world, const BackendSettings& settings)
    : world(world), parts(std::make_unique<Parts>(settings)) {
    KeepLargeAllocations();
    if (settings.sound) parts->sound.emplace(world.Get<AudioMixer>());
    // A headless run only counts its pulses.
    if (!settings.headless) world.Get<Haptics>().SetDevice(&parts->haptics);
    // A headless run keeps its clipboard in memory, apart from the desktop's.
    if (!parts->window.Headless()) world.Get<Clipboard>().Connect(&parts->clipboard);
    FollowWindowSize();
    if (const float dpi = parts->window.Dpi(); dpi > 0.0f) world.GetScreen().SetDpi(dpi);
    world.SetRenderer(this);
    if (!settings.headless) world.GetMainThreadQueue().SetWakeUp(&EventPump::WakeUp);
}

Backend::~Backend() {
    if (!parts->window.Headless()) world.Get<Clipboard>().Connect(nullptr);
    world.Get<Haptics>().SetDevice(nullptr);
    world.GetMainThreadQueue().SetWakeUp({});
    world.SetRenderer(nullptr);
}

bool Backend::PumpEvents() {
    FollowWindowSize();
    return parts->pump.Pump(world);
}

void Backend::WaitForEvents(double seconds) { EventPump::WaitForEvent(seconds); }

void Backend::FollowWindowSize() {
    const GlWindow& window = parts->window;
    const PointerSpace space{window.Width(), window.Height(), window.PixelWidth(), window.PixelHeight()};
    parts->pump.SetSpace(space);
    world.GetScreen().SetSize(space.pixelWidth, space.pixelHeight);
}

void Backend::RequestCapture(std::function<void(const FrameImage&)> receiver) {
    parts->gl.RequestCapture(std::move(receiver));
}

void Backend::Finish() { glFinish(); }

bool Backend::Headless() const { return parts->window.Headless(); }

bool Backend::MayEndUnannounced() { return false; }

// A window's loop passes the time it waited as the wait ends.
void Backend::CatchUpWithTheClock() {}

void Backend::RenderScene(World& frameWorld) { parts->gl.RenderScene(frameWorld); }

void Backend::RenderImmediate(World& frameWorld) { parts->gl.RenderImmediate(frameWorld); }

void Backend::EndFrame(World& frameWorld) {
    parts->gl.ReadBackCaptures(frameWorld);
    parts->window.Present(frameWorld.Get<Application>().TargetFrameRate());
    parts->gl.Sweep();
}

}  // namespace engine
