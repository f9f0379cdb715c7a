/*
 * Tracks whether a control is pressed and recomputes its graphic's tint from the whole state after
 * each change.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Otherwise switching the control back on would show the old press.
    if (!interactable) pressed = false;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed = false;
    ApplyTint();
}

void Selectable::Awake() {
    // Runs before the lookup's result is needed by ApplyTint, which does nothing without a
    // graphic.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    pressed = false;
    ApplyTint();
}

// Disabled wins over pressed, and a press shows only while the component is active and enabled.
void Selectable::ApplyTint() {
    if (!targetGraphic) return;
    const bool live = IsActiveAndEnabled();
    targetGraphic->SetTint(!interactable     ? colors.disabledColor
                           : pressed && live ? colors.pressedColor
                                             : colors.normalColor);
}

}  // namespace engine
