/*
 * Pointer clicks go through OnSubmit, so one IsInteractable check gates both.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) { OnSubmit(); }

void Button::OnSubmit() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
