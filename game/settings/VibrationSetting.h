#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}
class ReducedMotionSetting;

// The user's vibration setting, the core settings' Vibro key (off until switched on, as that key's default
// is): while it is on, the engine's haptics send the squish's pulses. Reduced motion keeps them gentle. It shows
// on its settings switch and lasts between launches; a change is announced on the settings channel.
class VibrationSetting : public engine::Component {
public:
    engine::Animator* toggleAnimator = nullptr;
    ReducedMotionSetting* motion = nullptr;
    // The pulses' strength 0..1, and the share of it that reduced motion keeps.
    float strength = 0.8f;
    float reducedMotionShare = 0.35f;

    // The settings switch's tap: flips, applies, shows, stores and announces the setting.
    void OnVibrationToggleClicked();
    bool IsVibrationEnabled() const { return vibration; }

protected:
    void Awake() override;
    // Follows the reduced-motion setting, which can change at any tap.
    void Update() override;

private:
    void Apply();
    void ShowOnToggle();

    bool vibration = false;
};
