#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "game/progress/IProgressSystem.h"
#include "game/progress/IProgressView.h"
#include "game/progress/ProgressSystemConfig.h"

class ProgressView;

// Accumulates squishing time, maps it through the configured curve to a level and the fraction of the next
// one, shows both, and on every change of level raises ProgressSystemValues.CurrentLevel, plays the view's
// effect, holds the bar for a moment and saves level and time. Late levels take minutes, so the time is also
// saved after every config.saveInterval seconds of squishing, when the program goes to the background and when the
// run ends (the component going away with its scene).
class ProgressSystem : public engine::Component, public IProgressSystem<ProgressView> {
public:
    ProgressSystemConfig config;
    // The object that carries the IProgressView.
    engine::GameObject* View = nullptr;
    float delayBeforeProgressbarAnimationInSeconds = 1.0f;
    // Development aid: a development build starts from level 1 with no time (nothing is saved by that).
    bool shouldDropLevelOnStart = false;

    void OnAction(float spendTimeInMilliseconds) override;
    void Init(ProgressView* view) override;

    int CurrentLevel() const { return currentLevel; }
    // Accumulated squishing time, seconds.
    float ProgressTime() const { return time; }
    float CurrentProgress() const { return currentProgress; }
    bool IsAnimatingProgressBar() const { return isAnimatingProgressBar; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Evaluation {
        int level;
        float progress;
    };
    Evaluation Evaluate() const;
    float StoredTime() const;
    void OnLevelChanged(int level);
    void OnBackgroundChanged(bool inBackground);
    void SaveUnsavedTime();
    engine::Routine AnimateProrgessBar(float delayInSeconds);

    float time = 0.0f;
    // Squishing time not saved yet; nothing is saved while it is zero, so a run that squished nothing (or one
    // that dropped the level for development) leaves the store as it found it.
    float unsavedTime = 0.0f;
    int currentLevel = 0;
    bool isAnimatingProgressBar = false;
    float currentProgress = 0.0f;
    IProgressView* progressView = nullptr;
};
