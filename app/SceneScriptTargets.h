#pragma once

#include <vector>

#include "app/ScriptTargets.h"
#include "engine/scene/World.h"

class StoreItemView;

namespace squish {

// Answers an input script's questions from the live scene: buttons and sliders by object name, picker cells
// by the catalogue index they show.
class SceneScriptTargets : public ScriptTargets {
public:
    explicit SceneScriptTargets(engine::World& world) : world(world) {}

    std::optional<engine::Vector2> ButtonCentre(const std::string& name) override;
    std::optional<engine::Vector2> CellCentre(const std::string& picker, int index) override;
    bool SetSlider(const std::string& name, float value) override;
    void RequestScreenshot(const std::string& fileName) override;
    // Centre of the visible, interactable control of any kind (button, switch, slider) with this object name.
    std::optional<engine::Vector2> ControlCentre(const std::string& name) const;
    // Where a press on the visible, interactable slider with this object name sets it to the value (the nearest
    // end for a value outside its range); nothing when no such slider would take a press there.
    std::optional<engine::Vector2> SliderPoint(const std::string& name, float value) const;

private:
    // The interactable control of that type and object name that a press at its centre would reach. Of several
    // with the name, that is the one on the top popup.
    template <typename Control>
    Control* ReachableControl(const std::string& name, engine::Vector2& centre) const {
        for (const auto& object : world.Objects()) {
            if (object->Name() != name) continue;
            auto* control = object->GetComponent<Control>();
            if (!control || !control->IsInteractable()) continue;
            if (const auto reached = PressableCentre(*object)) {
                centre = *reached;
                return control;
            }
        }
        return nullptr;
    }
    std::vector<StoreItemView*> VisibleCells(const std::string& picker) const;
    // The catalogue index of a cell's first position: non-zero on showcase pages after the first.
    static int CatalogueOffsetOf(const StoreItemView& cell);
    // The centre of a shown element when a press there would reach it (nothing covers it).
    std::optional<engine::Vector2> PressableCentre(engine::GameObject& object) const;

    engine::World& world;
};

}  // namespace squish
