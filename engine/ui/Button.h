#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that runs its click callbacks when a press that began on it ends on it (nothing else on top).
class Button : public Selectable {
public:
    CallbackList<void()> onClick;

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override;
};

}  // namespace engine
