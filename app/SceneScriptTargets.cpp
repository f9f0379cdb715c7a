#include "app/SceneScriptTargets.h"

#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace squish {

std::optional<engine::Vector2> SceneScriptTargets::PressableCentre(engine::GameObject& object) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
    auto* receiver = object.GetComponent<engine::PointerReceiver>();
    if (!rect || !receiver || !object.ActiveInHierarchy()) return std::nullopt;
    const engine::Rect screen = rect->ScreenRect();
    if (screen.width <= 0.0f || screen.height <= 0.0f) return std::nullopt;
    const engine::Vector2 centre = screen.Center();
    if (world.Get<engine::PointerDispatcher>().PressReceiverAt(centre) != receiver) return std::nullopt;
    return centre;
}

std::optional<engine::Vector2> SceneScriptTargets::ButtonCentre(const std::string& name) {
    // Of several buttons with the name, the one a press reaches is the one on the top popup.
    for (const auto& object : world.Objects()) {
        if (object->Name() != name) continue;
        const auto* button = object->GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) continue;
        if (const auto centre = PressableCentre(*object)) return centre;
    }
    return std::nullopt;
}

std::optional<engine::Vector2> SceneScriptTargets::CellCentre(const std::string&, int) { return std::nullopt; }

bool SceneScriptTargets::SetSlider(const std::string& name, float value) {
    for (const auto& object : world.Objects()) {
        if (object->Name() != name) continue;
        auto* slider = object->GetComponent<engine::Slider>();
        if (!slider || !slider->IsInteractable() || !PressableCentre(*object)) continue;
        slider->SetValue(value);
        return true;
    }
    return false;
}

void SceneScriptTargets::RequestScreenshot(const std::string&) {}

}  // namespace squish
