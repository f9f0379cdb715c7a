#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class MeshDeformerInput;
class ProgressSystem;

// Invites the first touch: once consent is given, a "Squish me!" bubble sits over the slime until the first squish,
// while the main screen is the one shown.
// It stands still, so while it waits it asks for no frames and a toy left alone draws nothing. Whoever has
// squished before (squishing time stored, or a level above the first) never sees it.
class SquishHint : public engine::Component {
public:
    // Its parent covers the whole screen with no offset, as the canvas does.
    engine::RectTransform* bubble = nullptr;
    MeshDeformerInput* input = nullptr;
    ProgressSystem* progress = nullptr;
    // Where the bubble goes: over the middle of the slime, as this camera shows it.
    engine::Camera* camera = nullptr;
    engine::Vector3 slimePosition;

    bool IsShown() const { return shown; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPolicyCheckPassed(bool passed);
    void OnChangedScreen(const std::string& screen);
    void OnSquish(engine::Vector3 movement);
    void Show(bool value);
    void PlaceOverTheSlime();

    bool consented = false;
    bool onMainScreen = true;
    bool shown = false;
    bool done = false;
    int placedWidth = 0;
    int placedHeight = 0;
};
