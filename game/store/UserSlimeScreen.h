#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/slime/SlimeData.h"

namespace engine {
class Slider;
}

// The editor for user-made slimes. Every opening makes a new slime from the designer defaults, adds it to
// the catalogue (in memory only) and selects it; four sliders then tune its squish live.
class UserSlimeScreen : public engine::Component {
public:
    engine::Slider* forceSettingSlider = nullptr;
    engine::Slider* springForceSettingSlider = nullptr;
    engine::Slider* dampingSettingSlider = nullptr;
    engine::Slider* bumpinessSettingSlider = nullptr;
    Slime defaultSlimeSettings;
    StoreItemViewVisualData defaultSlimeView;
    SoundData defaultSlimeSound;
    // The slime made by the latest Setup; the sliders edit it.
    SlimeDataRef currentSlimeData;

    // Called right after the popup holding the screen opens.
    void Setup();

    void OnForceChanged(float newValue);
    void OnSpringForceChanged(float newValue);
    void OnDampingForceChanged(float newValue);
    void OnBumpinessForceChanged(float newValue);

protected:
    void Start() override;

private:
    void Edit(float Slime::*field, float newValue);
};
