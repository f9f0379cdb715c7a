#pragma once

#include "app/ScriptTargets.h"
#include "app/SessionRecorder.h"

namespace squish {

// The scene's script targets with a recorder listening: a slider a script sets, which no touch shows, goes
// into the recording too.
class RecordingScriptTargets : public ScriptTargets {
public:
    RecordingScriptTargets(ScriptTargets& scene, SessionRecorder& recorder) : scene(scene), recorder(recorder) {}

    std::optional<engine::Vector2> ButtonCentre(const std::string& name) override { return scene.ButtonCentre(name); }
    std::optional<engine::Vector2> CellCentre(const std::string& picker, int index) override {
        return scene.CellCentre(picker, index);
    }
    bool SetSlider(const std::string& name, float value) override {
        const bool set = scene.SetSlider(name, value);
        if (set) recorder.RecordSlider(name, value);
        return set;
    }
    void RequestScreenshot(const std::string& fileName) override { scene.RequestScreenshot(fileName); }

private:
    ScriptTargets& scene;
    SessionRecorder& recorder;
};

}  // namespace squish
