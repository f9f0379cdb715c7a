#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class AudioSource;
class GrainSource;
}  // namespace engine

// The user's sound setting and the sources it governs: it mutes or unmutes every one of them, shows the setting
// on the settings popup's toggle and keeps it between launches. The scene says which sources the setting
// governs (the interface and game sources, the squish loop, the finger voices, ...); sources it was not given
// are left alone.
class SoundManager : public engine::Component {
public:
    engine::AudioSource* gameSource = nullptr;
    // Plays the one-shot interface sounds.
    engine::AudioSource* uiSource = nullptr;
    engine::Animator* toggleSettingsSoundAnimator = nullptr;
    // The sources the setting mutes, in the order it mutes them; filled by the scene before it starts.
    std::vector<engine::AudioSource*> governedSources;
    std::vector<engine::GrainSource*> governedGrainSources;

    // Puts one more source under the setting and mutes it at once while the sound is off, so a source made
    // while the scene runs joins in one call.
    void Govern(engine::AudioSource& source);
    void Govern(engine::GrainSource& source);
    // Mutes every governed source when false and unmutes them when true. Muting does not stop what they play,
    // and leaves their volume to whoever fades them.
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
