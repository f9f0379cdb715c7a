#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/slime/SlimeData.h"
#include "game/store/SlimeRecipe.h"

namespace engine {
class Slider;
}

class UserSlimeKeeper;

// The editor for user-made slimes. Every opening makes a new slime from the designer defaults, adds it to
// the catalogue (in memory only) and selects it; four sliders then tune its squish live, two more and a
// pattern pick its look. Its recipe goes to and comes from the clipboard as a code.
class UserSlimeScreen : public engine::Component {
public:
    engine::Slider* forceSettingSlider = nullptr;
    engine::Slider* springForceSettingSlider = nullptr;
    engine::Slider* dampingSettingSlider = nullptr;
    engine::Slider* bumpinessSettingSlider = nullptr;
    // The look's sliders may be left out: the look then comes from the pattern buttons and codes alone.
    engine::Slider* hueSettingSlider = nullptr;
    engine::Slider* lightnessSettingSlider = nullptr;
    Slime defaultSlimeSettings;
    StoreItemViewVisualData defaultSlimeView;
    SoundData defaultSlimeSound;
    // Selected when the slime being edited is deleted.
    std::string defaultSlimeId;
    // Told of every change the user makes; may be empty.
    UserSlimeKeeper* keeper = nullptr;
    // The slime made by the latest Setup; the sliders edit it.
    SlimeDataRef currentSlimeData;

    // Called right after the popup holding the screen opens.
    void Setup();

    void OnForceChanged(float newValue);
    void OnSpringForceChanged(float newValue);
    void OnDampingForceChanged(float newValue);
    void OnBumpinessForceChanged(float newValue);
    void OnHueChanged(float newValue);
    void OnLightnessChanged(float newValue);
    void SetPattern(engine::SurfacePattern pattern);

    // The code of the slime being edited onto the clipboard, with a toast.
    void CopySlimeCode();
    // The clipboard's code into the slime being edited; a bad code only shows a toast saying so.
    void PasteSlimeCode();
    // Takes the slime being edited out of the pickers and storage and selects the default slime.
    void DeleteUserSlime();

    // A user slime as a recipe makes it, its feel values held to the sliders' ranges: how kept slimes come back.
    SlimeDataRef MakeUserSlime(const std::string& id, const SlimeRecipe& recipe) const;
    static SlimeRecipe RecipeOf(const SlimeData& slime);

protected:
    void Start() override;

private:
    void Edit(float Slime::*field, float newValue);
    void ChangeLook(const std::function<void(SlimeLook&)>& change);
    void ShowLook(SlimeData& slime, const std::optional<SlimeLook>& look) const;
    // Where the look controls stand for a slime that keeps the designer's look.
    SlimeLook DesignerLook() const;
    void ShowLookControls(const SlimeLook& look);
    void Changed();
    void Broadcast() const;
    void Toast(const char* key) const;

    // Set while the screen moves its own controls, which is no change by the user.
    bool settingControls = false;
};
