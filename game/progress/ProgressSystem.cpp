/*
 * Adds up reported squishing time and derives the level and the bar's fill from it anew on every
 * report. Start restores the stored level and time, then sends a zero-length report through
 * OnAction, so restoring and playing share one path: Evaluate, then OnLevelChanged if the level
 * differs, then the bar. The hold flag stops both the clock and the bar, and unsavedTime decides
 * whether a save has anything to write.
 */
#include "game/progress/ProgressSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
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
    // NaN fails every comparison below and would reach the cast, where converting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    const float floored = std::floor(value);
    // As a float the largest int rounds up to 2147483648, one past the range, so >= is needed; the
    // next float below it, 2147483520, still fits.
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
    time = StoredTime();
    if (shouldDropLevelOnStart && GetWorld().Get<engine::BuildInfo>().IsDevelopmentBuild()) {
        time = 0.0f;
        currentLevel = 1;
    }
    GetWorld().Get<engine::Application>().OnBackgroundChanged.Add<&ProgressSystem::OnBackgroundChanged>(this);
    OnAction(0.0f);
}

void ProgressSystem::OnDisable() { SaveUnsavedTime(); }

void ProgressSystem::OnDestroy() {
    GetWorld().Get<engine::Application>().OnBackgroundChanged.Remove<&ProgressSystem::OnBackgroundChanged>(this);
}

// The stored time within what play can reach: a number, never negative. Past the curve's end a larger time
// changes nothing, so an infinite one (a stored 1e308 read as a float) becomes the end.
float ProgressSystem::StoredTime() const {
    const float stored = ProgressData::GetFloat(ProgressSystemValues::CurrentProgress);
    if (std::isfinite(stored) && stored >= 0.0f) return stored;
    const float curveEnd = config.progressSpeed.Keys().empty() ? 1.0f : config.progressSpeed.Keys().back().time;
    // With maxTime 600 and a curve ending at 1 or earlier, an infinite time becomes 600; negative
    // values and NaN fail the > test and become 0.
    const float repaired = stored > 0.0f ? std::max(curveEnd, 1.0f) * static_cast<float>(config.maxTime) : 0.0f;
    std::ostringstream message;
    message << "Stored CurrentProgress " << stored << " is out of range; using " << repaired;
    engine::Log::Warning(message.str());
    return repaired;
}

void ProgressSystem::Init(ProgressView* view) { progressView = view; }

void ProgressSystem::OnAction(float spendTimeInMilliseconds) {
    // Time reported during the hold is not counted, yet the evaluation below still runs and keeps
    // currentProgress up to date.
    if (!isAnimatingProgressBar) {
        time += spendTimeInMilliseconds;
        unsavedTime += spendTimeInMilliseconds;
    }
    const Evaluation evaluation = Evaluate();
    currentProgress = evaluation.progress;
    if (evaluation.level != currentLevel) OnLevelChanged(evaluation.level);
    // Right after a change the hold has begun, so the bar keeps its old fill until it ends.
    if (!isAnimatingProgressBar && progressView) progressView->SetProgress(evaluation.progress);
    if (unsavedTime >= config.saveInterval) SaveUnsavedTime();
}

ProgressSystem::Evaluation ProgressSystem::Evaluate() const {
    // With maxTime 600, maxLevel 20 and time 150, x is 0.25; if the curve gives 0.37 there, scaled
    // is 7.4: level 7, bar at 0.4.
    const float x = time / static_cast<float>(config.maxTime);
    const float scaled = config.progressSpeed.Evaluate(x) * static_cast<float>(config.maxLevel);
    return {FloorToLevel(scaled), std::fmod(scaled, 1.0f)};
}

void ProgressSystem::OnLevelChanged(int level) {
    currentLevel = level;
    GameEventsSystem<ProgressSystemValues, int>::Instance().Raise(ProgressSystemValues::CurrentLevel, level);
    // The label comes before the effect, because ProgressView::Play celebrates the level last
    // given to SetLevel.
    if (progressView) progressView->SetLevel(level);
    if (auto* effects = dynamic_cast<IEffectsResolver*>(progressView))
        effects->Play(ProgressSystemEffect::NewLevelAchieved);
    // Ends a hold still waiting, whose end would otherwise clear the flag in the middle of the new
    // one.
    StopAllRoutines();
    StartRoutine(AnimateProrgessBar(delayBeforeProgressbarAnimationInSeconds));
    ProgressData::SaveInt(ProgressSystemValues::CurrentLevel, level);
    ProgressData::SaveFloat(ProgressSystemValues::CurrentProgress, time);
    unsavedTime = 0.0f;
}

void ProgressSystem::OnBackgroundChanged(bool inBackground) {
    if (inBackground) SaveUnsavedTime();
}

void ProgressSystem::SaveUnsavedTime() {
    if (unsavedTime <= 0.0f) return;
    ProgressData::SaveFloat(ProgressSystemValues::CurrentProgress, time);
    unsavedTime = 0.0f;
}

engine::Routine ProgressSystem::AnimateProrgessBar(float delayInSeconds) {
    isAnimatingProgressBar = true;
    co_await engine::WaitForSeconds(delayInSeconds);
    isAnimatingProgressBar = false;
    // Reads the member after the wait, so the bar shows the latest evaluation, not the one that
    // began the hold.
    if (progressView) progressView->SetProgress(currentProgress);
}
