/*
 * Keeps one on/off flag and passes it on to the engine's haptics, the settings switch and the
 * stored settings. Waking reads the flag from the store; after that a tap flips it, and each
 * update pushes it to the haptics again, so a change in reduced motion takes effect without a tap
 * here.
 */
#include "game/settings/VibrationSetting.h"

#include "engine/scene/World.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Animator.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/SettingsParameter.h"
#include "game/settings/ReducedMotionSetting.h"

namespace {

using CoreSettings = GameDataRepository<SettingsParameter>;

// The settings switches' animators all show their state through this one parameter.
constexpr const char* SwitchParameter = "isSoundEnabled";

}  // namespace

void VibrationSetting::Awake() {
    vibration = CoreSettings::GetBool(SettingsParameter::Vibro);
    Apply();
    ShowOnToggle();
}

void VibrationSetting::Update() { Apply(); }

void VibrationSetting::OnVibrationToggleClicked() {
    vibration = !vibration;
    Apply();
    ShowOnToggle();
    CoreSettings::SaveBool(SettingsParameter::Vibro, vibration);
    GameEventsSystem<SettingEvent, bool>::Instance().Raise(SettingEvent::IsVibroEnabledValueChanged, vibration);
}

void VibrationSetting::Apply() {
    auto& haptics = GetWorld().Get<engine::Haptics>();
    haptics.SetEnabled(vibration);
    const bool gentle = motion && motion->IsReducedMotionEnabled();
    // With the default values, a strength of 0.8 becomes 0.8 * 0.35 = 0.28 under reduced motion;
    // with no motion setting wired it stays 0.8.
    haptics.SetStrength(strength * (gentle ? reducedMotionShare : 1.0f));
}

void VibrationSetting::ShowOnToggle() {
    if (toggleAnimator) toggleAnimator->SetBool(SwitchParameter, vibration);
}
