#include "game/settings/ReducedMotionSetting.h"

#include "engine/ui/Animator.h"
#include "engine/ui/ParticleSystem.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/settings/AnimatorSwitcher.h"

namespace {

using GameData = GameDataRepository<GameDataKeys>;

// The settings switches' animators all show their state through this one parameter.
constexpr const char* SwitchParameter = "isSoundEnabled";

}  // namespace

void ReducedMotionSetting::Awake() {
    reducedMotion = GameData::GetBool(GameDataKeys::IsReducedMotionEnabled, false);
    Apply();
    ShowOnToggle();
}

void ReducedMotionSetting::OnReducedMotionToggleClicked() {
    reducedMotion = !reducedMotion;
    Apply();
    ShowOnToggle();
    GameData::SaveBool(GameDataKeys::IsReducedMotionEnabled, reducedMotion);
}

void ReducedMotionSetting::Apply() {
    for (AnimatorSwitcher* switcher : animatorSwitchers)
        if (switcher) switcher->SetHoldStill(reducedMotion);
    if (!celebration) return;
    // A burst already flying is taken away too: the switch is for people whom motion troubles.
    if (reducedMotion) {
        celebration->Stop();
        celebration->Clear();
    }
    celebration->SetEnabled(!reducedMotion);
}

void ReducedMotionSetting::ShowOnToggle() {
    if (toggleAnimator) toggleAnimator->SetBool(SwitchParameter, reducedMotion);
}
