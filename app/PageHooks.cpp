#include "app/PageHooks.h"

#include <cassert>
#include <utility>

#include "app/PageHookExports.h"
#include "app/scenes/MainScene.h"
#include "engine/backend/Backend.h"
#include "engine/portable/NumberText.h"

namespace squish {
namespace {

const PageHooks* installed = nullptr;

}  // namespace

PageHooks::PageHooks(engine::World& world, SceneScriptTargets& targets, const StateSummary& summary)
    : world(world), targets(targets), summary(summary) {
    assert(!installed && "one run at a time answers the page");
    installed = this;
}

PageHooks::~PageHooks() { installed = nullptr; }

const PageHooks* PageHooks::Installed() { return installed; }

bool PageHooks::Ready() const {
    // The scene is loaded at the end of a frame and starts in the next one; before that its popups have not
    // been shown and a touch would find nothing to press.
    return world.ActiveSceneName() == MainScene::Name && world.GetTime().FrameCount() > world.ActiveSceneLoadFrame();
}

std::string PageHooks::State() const { return summary.Describe(world); }

std::optional<engine::Vector2> PageHooks::ControlCentre(const std::string& name) const {
    return FromTop(targets.ControlCentre(name));
}

std::optional<engine::Vector2> PageHooks::CellCentre(const std::string& picker, int index) const {
    return FromTop(targets.CellCentre(picker, index));
}

std::optional<engine::Vector2> PageHooks::SliderPoint(const std::string& name, float value) const {
    return FromTop(targets.SliderPoint(name, value));
}

double PageHooks::Time() const { return world.GetTime().GameTime(); }

std::optional<engine::Vector2> PageHooks::FromTop(std::optional<engine::Vector2> point) const {
    if (point) point->y = static_cast<float>(world.GetScreen().Height()) - point->y;
    return point;
}

}  // namespace squish

namespace {

using squish::PageHooks;

const char* Keep(std::string& buffer, std::string text) {
    buffer = std::move(text);
    return buffer.c_str();
}

std::string PointText(const std::optional<engine::Vector2>& point) {
    if (!point) return "null";
    return "{\"x\":" + engine::ShortestText(point->x) + ",\"y\":" + engine::ShortestText(point->y) + "}";
}

}  // namespace

// Nothing in the program calls these, the page does: kept, and exported by the web build. They live beside
// the class so that linking the class links them; a static library leaves out a file that nothing calls into.
#define SQUISH_PAGE_HOOK __attribute__((used))

extern "C" {

SQUISH_PAGE_HOOK int squish_hooks_ready() {
    const PageHooks* hooks = PageHooks::Installed();
    return hooks && hooks->Ready() ? 1 : 0;
}

SQUISH_PAGE_HOOK const char* squish_hooks_state() {
    // A resting page takes no frames: the game's time is brought up to the clock's before it is read.
    engine::Backend::CatchUpWithTheClock();
    static std::string buffer;
    const PageHooks* hooks = PageHooks::Installed();
    return Keep(buffer, hooks ? hooks->State() : "null");
}

SQUISH_PAGE_HOOK const char* squish_hooks_control_centre(const char* name) {
    static std::string buffer;
    const PageHooks* hooks = PageHooks::Installed();
    return Keep(buffer, PointText(hooks && name ? hooks->ControlCentre(name) : std::nullopt));
}

SQUISH_PAGE_HOOK const char* squish_hooks_cell_centre(const char* picker, int index) {
    static std::string buffer;
    const PageHooks* hooks = PageHooks::Installed();
    return Keep(buffer, PointText(hooks && picker ? hooks->CellCentre(picker, index) : std::nullopt));
}

SQUISH_PAGE_HOOK const char* squish_hooks_slider_point(const char* name, float value) {
    static std::string buffer;
    const PageHooks* hooks = PageHooks::Installed();
    return Keep(buffer, PointText(hooks && name ? hooks->SliderPoint(name, value) : std::nullopt));
}

SQUISH_PAGE_HOOK double squish_hooks_time() {
    engine::Backend::CatchUpWithTheClock();
    const PageHooks* hooks = PageHooks::Installed();
    return hooks ? hooks->Time() : 0.0;
}
}
