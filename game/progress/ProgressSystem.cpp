#include "game/progress/ProgressSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/BuildInfo.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/progress/IEffectsResolver.h"
#include "game/progress/ProgressView.h"

namespace {

using ProgressData = GameDataRepository<ProgressSystemValues>;

// The floor of a level value as an int; a curve that yields no number or one past the int range (a zero
// maxTime, say) saturates instead of converting out of range.
int FloorToLevel(float value) {
    if (std::isnan(value)) return 0;
    const float floored = std::floor(value);
    if (floored >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (floored <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(floored);
}

}  // namespace

void ProgressSystem::Start() {
    currentLevel = std::max(ProgressData::GetInt(ProgressSystemValues::CurrentLevel), 1);
    progressView = View ? View->GetComponent<IProgressView>() : nullptr;
    if (!progressView)
        engine::Log::Error("ProgressSystem on '" + GetGameObject().Name() + "' has no IProgressView on its View.");
    if (progressView) progressView->SetLevel(currentLevel);
    time = ProgressData::GetFloat(ProgressSystemValues::CurrentProgress);
    if (shouldDropLevelOnStart && GetWorld().Get<engine::BuildInfo>().IsDevelopmentBuild()) {
        time = 0.0f;
        currentLevel = 1;
    }
    OnAction(0.0f);
}

void ProgressSystem::Init(ProgressView* view) { progressView = view; }

void ProgressSystem::OnAction(float spendTimeInMilliseconds) {
    if (!isAnimatingProgressBar) time += spendTimeInMilliseconds;
    const Evaluation evaluation = Evaluate();
    currentProgress = evaluation.progress;
    if (evaluation.level != currentLevel) OnLevelChanged(evaluation.level);
    // Right after a change the hold has begun, so the bar keeps its old fill until it ends.
    if (!isAnimatingProgressBar && progressView) progressView->SetProgress(evaluation.progress);
}

ProgressSystem::Evaluation ProgressSystem::Evaluate() const {
    const float x = time / static_cast<float>(config.maxTime);
    const float scaled = config.progressSpeed.Evaluate(x) * static_cast<float>(config.maxLevel);
    return {FloorToLevel(scaled), std::fmod(scaled, 1.0f)};
}

void ProgressSystem::OnLevelChanged(int level) {
    currentLevel = level;
    GameEventsSystem<ProgressSystemValues, int>::Instance().Raise(ProgressSystemValues::CurrentLevel, level);
    if (progressView) progressView->SetLevel(level);
    if (auto* effects = dynamic_cast<IEffectsResolver*>(progressView))
        effects->Play(ProgressSystemEffect::NewLevelAchieved);
    StopAllRoutines();
    StartRoutine(AnimateProrgessBar(delayBeforeProgressbarAnimationInSeconds));
    ProgressData::SaveInt(ProgressSystemValues::CurrentLevel, level);
    ProgressData::SaveFloat(ProgressSystemValues::CurrentProgress, time);
}

engine::Routine ProgressSystem::AnimateProrgessBar(float delayInSeconds) {
    isAnimatingProgressBar = true;
    co_await engine::WaitForSeconds(delayInSeconds);
    isAnimatingProgressBar = false;
    if (progressView) progressView->SetProgress(currentProgress);
}
