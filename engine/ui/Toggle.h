#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off control: a click flips it, and its check graphic is shown only while it is on.
class Toggle : public Selectable {
public:
    Graphic* graphic = nullptr;
    // Told the new state whenever it changes, whoever changes it.
    CallbackList<void(bool)> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override;

protected:
    void OnEnable() override;

private:
    void ShowCheck();
    bool isOn = true;
};

}  // namespace engine
