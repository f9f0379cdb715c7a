#pragma once

#include "engine/math/Color.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class Graphic;

// Tints of a control's target graphic for its states.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// What buttons, sliders and toggles share: an interactable switch and a target graphic tinted for the
// normal, pressed and disabled states. A control that is not interactable still takes the touches that
// land on it, so they never reach what lies behind, but does nothing with them.
class Selectable : public PointerReceiver {
public:
    // The graphic to tint; the first graphic on the control's own object when left empty.
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed; }

    bool TakesPresses() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    // The keyboard's press on the focused control: what a click does, without a touch. Nothing by default.
    virtual void OnSubmit() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ApplyTint();

private:
    bool interactable = true;
    bool pressed = false;
};

}  // namespace engine
