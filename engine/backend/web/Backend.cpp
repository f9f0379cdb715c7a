#include "engine/backend/Backend.h"

#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/AudioDevice.h"
#include "engine/backend/BakedFontAtlas.h"
#include "engine/backend/Gl.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/PlatformHaptics.h"
#include "engine/backend/web/BrowserFrames.h"
#include "engine/backend/web/BrowserServices.h"
#include "engine/backend/web/WebGlCanvas.h"
#include "engine/backend/web/WebInput.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/Haptics.h"

// The browser's twin of the desktop backend: the page's canvas with WebGL2, its events through html5.h, the
// browser's frames, the world's mixer played through Web Audio, and the browser's services (storage, links,
// downloads). Text comes from the glyph atlas the native build baked, which the page packs beside the assets.
namespace engine {
namespace {

constexpr const char* GlyphAtlasFolder = "/glyph-atlas";

std::unique_ptr<BakedFontAtlas> LoadGlyphAtlas() {
    std::string error;
    std::unique_ptr<BakedFontAtlas> atlas = BakedFontAtlas::Load(GlyphAtlasFolder, error);
    if (!atlas) Log::Error(error + ". Text is not drawn.");
    return atlas;
}

}  // namespace

struct Backend::Parts {
    explicit Parts(World& world)
        : input(world), font(LoadGlyphAtlas()), gl(std::in_place, font.get()), services(world) {}

    // What the renderer made belongs to the context it was made in: a restored context gets a new renderer,
    // which makes its programs, buffers and textures again as the frames ask for them. (The old one's deletes
    // name objects of the lost context, which WebGL only warns about.)
    void FollowContext() {
        if (canvas.Restorations() == restorationsSeen) return;
        restorationsSeen = canvas.Restorations();
        // The atlas's texture went with the old context too.
        gl.reset();
        font = LoadGlyphAtlas();
        gl.emplace(font.get());
    }
    bool Drawing() const { return !canvas.Lost(); }

    WebGlCanvas canvas;
    WebInput input;
    std::unique_ptr<BakedFontAtlas> font;
    std::optional<GlRenderer> gl;
    unsigned restorationsSeen = 0;
    BrowserServices services;
    std::optional<AudioDevice> sound;
    PlatformHaptics haptics;
};

Backend::Backend(World& world, const BackendSettings& settings) : world(world), parts(std::make_unique<Parts>(world)) {
    if (settings.sound) parts->sound.emplace(world.Get<AudioMixer>());
    world.Get<Haptics>().SetDevice(&parts->haptics);
    FollowWindowSize();
    world.SetRenderer(this);
    world.GetMainThreadQueue().SetWakeUp(&BrowserFrames::Wake);
}

Backend::~Backend() {
    world.Get<Haptics>().SetDevice(nullptr);
    world.GetMainThreadQueue().SetWakeUp({});
    world.SetRenderer(nullptr);
}

bool Backend::PumpEvents() {
    parts->FollowContext();
    FollowWindowSize();
    parts->input.Flush();
    return true;
}

// The browser can't be made to wait: its frames pass without a call instead, until the page hears of something
// or the seconds are out.
void Backend::WaitForEvents(double seconds) { BrowserFrames::Rest(seconds); }

void Backend::FollowWindowSize() {
    WebGlCanvas& canvas = parts->canvas;
    canvas.FollowLayout();
    parts->input.SetSpace({canvas.Width(), canvas.Height(), canvas.PixelWidth(), canvas.PixelHeight()});
    world.GetScreen().SetSize(canvas.PixelWidth(), canvas.PixelHeight());
    world.GetScreen().SetDpi(canvas.Dpi());
    world.GetScreen().SetSafeInsets(canvas.SafeInsets());
}

void Backend::RequestCapture(std::function<void(const FrameImage&)> receiver) {
    parts->gl->RequestCapture(std::move(receiver));
}

void Backend::Finish() { glFinish(); }

bool Backend::Headless() const { return false; }

bool Backend::MayEndUnannounced() { return true; }

void Backend::CatchUpWithTheClock() { BrowserFrames::CatchUp(); }

// While the context is lost the frames go on unseen: the game keeps its time, and nothing is drawn.
void Backend::RenderScene(World& frameWorld) {
    if (parts->Drawing()) parts->gl->RenderScene(frameWorld);
}

void Backend::RenderImmediate(World& frameWorld) {
    if (parts->Drawing()) parts->gl->RenderImmediate(frameWorld);
}

// The browser shows what was drawn once this frame's callback returns.
void Backend::EndFrame(World& frameWorld) {
    if (!parts->Drawing()) return;
    parts->gl->ReadBackCaptures(frameWorld);
    parts->gl->Sweep();
}

}  // namespace engine
