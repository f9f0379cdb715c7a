#include "game/progress/ProgressView.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progress/LevelCelebration.h"
#include "game/settings/SoundManager.h"

void ProgressView::SetProgress(float progress) {
    if (slider) slider->SetValue(engine::Mathf::Clamp01(progress));
}

void ProgressView::SetLevel(int level) {
    shownLevel = level;
    if (levelText) levelText->SetText(std::to_string(level));
}

void ProgressView::Play(ProgressSystemEffect effect) {
    if (effect != ProgressSystemEffect::NewLevelAchieved) return;
    // The badge's pop is motion too, which the calm celebration leaves out.
    if (anim && !(levelCelebration && levelCelebration->IsCalm())) anim->Play();
    if (levelCelebration) levelCelebration->Celebrate(shownLevel);
    if (soundManager) soundManager->PlaySingleSound(newLevelSound);
    // Rewound first, so a celebration during a running burst starts a fresh one.
    if (paricleSystem) {
        paricleSystem->SetTime(0.0f);
        paricleSystem->Play();
    }
}
