/*
 * Passes each switch straight to the bool store, and reads all three once at construction to
 * announce them.
 */
#include "game/unplaced/SettingsController.h"

#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"

namespace Core {

// The repository is declared before the three flags, so it is already built when their
// initialisers read through it; that order has to stay.
SettingsController::SettingsController()
    : _isMusicEnabled(LoadParameter(SettingsParameter::Music)),
      _isSoundEnabled(LoadParameter(SettingsParameter::Sound)),
      _isVibroEnabled(LoadParameter(SettingsParameter::Vibro)) {
    auto& settings = GameEventsSystem<SettingEvent, bool>::Instance();
    settings.Raise(SettingEvent::IsMusicEnabledValueChanged, _isMusicEnabled);
    settings.Raise(SettingEvent::IsSoundEnabledValueChanged, _isSoundEnabled);
    settings.Raise(SettingEvent::IsVibroEnabledValueChanged, _isVibroEnabled);
}

void SettingsController::SaveParameter(SettingsParameter param, bool value) { _dataRepository.SaveBool(param, value); }

bool SettingsController::LoadParameter(SettingsParameter param) { return _dataRepository.GetBool(param); }

}  // namespace Core
