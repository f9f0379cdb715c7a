#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "game/progress/IEffectsResolver.h"
#include "game/progress/IProgressView.h"

namespace engine {
class Animation;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine
class LevelCelebration;
class SoundManager;

// The progress bar, the level label and the celebration of a new level: an animation, a one-shot sound on
// the sound manager's interface source (so the sound setting mutes it) and a particle burst.
class ProgressView : public engine::Component, public IProgressView, public IEffectsResolver {
public:
    // Its range is expected to be 0 to 1.
    engine::Slider* slider = nullptr;
    engine::Text* levelText = nullptr;
    engine::Animation* anim = nullptr;
    engine::AudioClipRef newLevelSound;
    engine::ParticleSystem* paricleSystem = nullptr;
    SoundManager* soundManager = nullptr;
    // The full-screen celebration of the level reached; may be empty.
    LevelCelebration* levelCelebration = nullptr;

    // Clamped to 0..1.
    void SetProgress(float progress) override;
    // The bare number.
    void SetLevel(int level) override;
    void Play(ProgressSystemEffect effect) override;

private:
    int shownLevel = 1;
};
