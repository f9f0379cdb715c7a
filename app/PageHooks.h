#pragma once

#include <optional>
#include <string>

#include "app/SceneScriptTargets.h"
#include "app/StateSummary.h"
#include "engine/math/Vector2.h"
#include "engine/scene/World.h"

namespace squish {

// What a web page's test hooks ask of the running game, answered from the live scene the way an input script's
// steps are. Points are in the screen's pixels with the origin at the top left, as a page counts them before it
// divides by the device pixel ratio and adds the canvas's place on the page.
//
// The page calls in through plain C functions (PageHookExports.h) that have no handle to pass, so a run installs
// its hooks for as long as it lives.
class PageHooks {
public:
    PageHooks(engine::World& world, SceneScriptTargets& targets, const StateSummary& summary);
    ~PageHooks();
    PageHooks(const PageHooks&) = delete;
    PageHooks& operator=(const PageHooks&) = delete;

    // The hooks of the run under way; null outside one.
    static const PageHooks* Installed();

    // True once the main scene has run a frame of its own: its controls are laid out and take touches.
    bool Ready() const;
    // The state summary, as --dump-state writes it.
    std::string State() const;
    std::optional<engine::Vector2> ControlCentre(const std::string& name) const;
    std::optional<engine::Vector2> CellCentre(const std::string& picker, int index) const;
    std::optional<engine::Vector2> SliderPoint(const std::string& name, float value) const;
    // Game time in seconds: the time of the frame that ran last.
    double Time() const;

private:
    std::optional<engine::Vector2> FromTop(std::optional<engine::Vector2> point) const;

    engine::World& world;
    SceneScriptTargets& targets;
    const StateSummary& summary;
};

}  // namespace squish
