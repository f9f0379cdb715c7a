#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace squish {

// What an input script asks of the running scene: where things are on screen, in pixels with the origin
// at the bottom left, and the few actions that are not touches.
class ScriptTargets {
public:
    virtual ~ScriptTargets() = default;
    // Centre of the visible, interactable button with this object name (the one on the top popup when
    // several are visible).
    virtual std::optional<engine::Vector2> ButtonCentre(const std::string& name) = 0;
    // Centre of the visible cell of a picker ("carousel" or "showcase") that shows catalogue index k.
    virtual std::optional<engine::Vector2> CellCentre(const std::string& picker, int index) = 0;
    // Moves the named slider to a value as a drag would; false when no such slider is visible.
    virtual bool SetSlider(const std::string& name, float value) = 0;
    virtual void RequestScreenshot(const std::string& fileName) = 0;
};

}  // namespace squish
