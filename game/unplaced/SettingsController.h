#pragma once

#include "game/core/GameDataRepository.h"
#include "game/core/SettingsParameter.h"
#include "game/unplaced/Settings.h"

namespace Core {

// Music, sound and vibration switches kept in the store. Creating one announces the three loaded values on
// the settings channel; saving changes only the store.
class SettingsController : public Settings<SettingsParameter, bool> {
public:
    SettingsController();

    void SaveParameter(SettingsParameter param, bool value) override;
    bool LoadParameter(SettingsParameter param) override;

private:
    GameDataRepository<SettingsParameter> _dataRepository;
    bool _isMusicEnabled;
    bool _isSoundEnabled;
    bool _isVibroEnabled;
};

}  // namespace Core
