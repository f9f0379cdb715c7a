#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine
class AnimatorSwitcher;

// The user's reduced-motion setting: while it is on, the celebration of a new level bursts no particles and the
// highlighted buttons hold still instead of bobbing. It shows on its settings switch and lasts between launches.
class ReducedMotionSetting : public engine::Component {
public:
    engine::Animator* toggleAnimator = nullptr;
    engine::ParticleSystem* celebration = nullptr;
    std::vector<AnimatorSwitcher*> animatorSwitchers;

    // The settings switch's tap: flips, applies, shows and stores the setting.
    void OnReducedMotionToggleClicked();
    bool IsReducedMotionEnabled() const { return reducedMotion; }

protected:
    void Awake() override;

private:
    void Apply();
    void ShowOnToggle();

    bool reducedMotion = false;
};
