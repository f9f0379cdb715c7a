/*
 * Records what the progress system sends out, so that tests can compare it as plain lists: calls
 * on the view become strings in one ordered list, and level events become integers. The view has
 * to be added to the object that the system is given as its View, and LevelEvents has to exist
 * before the system starts if its first change is to be caught.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/progress/IEffectsResolver.h"
#include "game/progress/IProgressView.h"

namespace squish::testing {

// A view that writes down what it is told, in order: "level 1", "progress 0.25", "effect 0".
class RecordingProgressView : public engine::Component, public IProgressView, public IEffectsResolver {
public:
    std::vector<std::string> calls;

    void SetProgress(float progress) override { Record("progress", progress); }
    void SetLevel(int level) override { Record("level", static_cast<float>(level)); }
    void Play(ProgressSystemEffect effect) override { Record("effect", static_cast<float>(effect)); }

private:
    // Default stream formatting drops trailing zeros, so a level of 3 passed as a float reads
    // "level 3" and a fill of an eighth reads "progress 0.125".
    void Record(const char* what, float value) {
        std::ostringstream text;
        text << what << ' ' << value;
        calls.push_back(text.str());
    }
};

// Collects the levels raised on ProgressSystemValues.CurrentLevel while it lives.
class LevelEvents {
public:
    LevelEvents() { Channel().Subscribe(ProgressSystemValues::CurrentLevel, callback, true); }
    ~LevelEvents() { Channel().UnSubscribe(ProgressSystemValues::CurrentLevel, callback); }
    // The callback holds this object's address, so a copy would unsubscribe the original's
    // delegate.
    LevelEvents(const LevelEvents&) = delete;
    LevelEvents& operator=(const LevelEvents&) = delete;

    std::vector<int> levels;

private:
    using LevelChannel = GameEventsSystem<ProgressSystemValues, int>;
    static LevelChannel& Channel() { return LevelChannel::Instance(); }
    void OnLevel(const int& level) { levels.push_back(level); }
    LevelChannel::Callback callback = LevelChannel::Callback::Bind<&LevelEvents::OnLevel>(this);
};

}  // namespace squish::testing
