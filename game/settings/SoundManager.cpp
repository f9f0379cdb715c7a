/*
 * Mutes and unmutes two lists of audio sources from one stored flag. Awake reads the flag and
 * applies it to the sources listed by then; Govern brings a later source to the same state, and a
 * tap flips the flag, applies it, shows it and saves it.
 */
#include "game/settings/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/GrainSource.h"
#include "engine/ui/Animator.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"

namespace {

constexpr const char* SoundParameter = "isSoundEnabled";

}  // namespace

void SoundManager::Awake() {
    isSoundEnabled = GameDataRepository<GameDataKeys>::GetBool(GameDataKeys::IsSoundEnabled, true);
    EnableSounds(isSoundEnabled);
}

void SoundManager::Govern(engine::AudioSource& source) {
    // Kept as a bare address, so the source must outlive its place in the list.
    governedSources.push_back(&source);
    source.SetMute(!isSoundEnabled);
}

void SoundManager::Govern(engine::GrainSource& source) {
    governedGrainSources.push_back(&source);
    source.SetMute(!isSoundEnabled);
}

// Leaves isSoundEnabled as it is; the toggle's tap changes that member itself before calling this.
void SoundManager::EnableSounds(bool soundsEnabled) {
    for (engine::AudioSource* source : governedSources)
        if (source) source->SetMute(!soundsEnabled);
    for (engine::GrainSource* source : governedGrainSources)
        if (source) source->SetMute(!soundsEnabled);
}

void SoundManager::PlaySingleSound(const engine::AudioClipRef& audioClip) {
    if (uiSource) uiSource->PlayOneShot(audioClip);
}

void SoundManager::OnOpenSettings() { ShowOnToggle(); }

void SoundManager::OnSoundToggleClicked() {
    isSoundEnabled = !isSoundEnabled;
    EnableSounds(isSoundEnabled);
    ShowOnToggle();
    GameDataRepository<GameDataKeys>::SaveBool(GameDataKeys::IsSoundEnabled, isSoundEnabled);
}

void SoundManager::ShowOnToggle() {
    if (toggleSettingsSoundAnimator) toggleSettingsSoundAnimator->SetBool(SoundParameter, isSoundEnabled);
}
