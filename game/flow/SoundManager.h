#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

// The scene's two general audio sources (game sounds and interface sounds) and the user's sound setting:
// it mutes or unmutes both, shows the setting on the settings popup's toggle and keeps it between launches.
// Other sources (the squish sound's, say) are left alone.
class SoundManager : public engine::Component {
public:
    engine::AudioSource* gameSource = nullptr;
    engine::AudioSource* uiSource = nullptr;
    engine::Animator* toggleSettingsSoundAnimator = nullptr;

    // Mutes both sources when false and unmutes them when true, the interface source first. Muting does not
    // stop what they play.
    void EnableSounds(bool soundsEnabled);
    // Once on the interface source, over whatever it plays.
    void PlaySingleSound(const engine::AudioClipRef& audioClip);
    // The flow controller's call when it opens the settings popup.
    void OnOpenSettings();
    // The sound toggle's tap: flips, applies, shows and stores the setting.
    void OnSoundToggleClicked();

    bool IsSoundEnabled() const { return isSoundEnabled; }

protected:
    void Awake() override;

private:
    void ShowOnToggle();

    bool isSoundEnabled = true;
};
