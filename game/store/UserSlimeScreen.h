#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "game/catalogue/SlimeData.h"
#include "game/store/SlimeRecipe.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

class ProgressSystem;

// The editor for user-made slimes. Making one adds a new slime from the designer defaults to the catalogue (in
// memory only), numbered after the made slimes already there, and selects it; editing one opens on a made slime
// as it stands. Four sliders then tune its squish live, two more and a pattern pick its look. Its recipe goes
// to and comes from the clipboard as a code.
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
    // Told of every change the user makes to the made slimes (the keeper saves them); the editor knows nothing
    // of who listens.
    engine::CallbackList<void()> onSlimesChanged;
    // Shows the name of the slime being edited; may be empty.
    engine::Text* nameLabel = nullptr;
    // The pattern buttons, which show the chosen pattern in their own colour and with their mark, and a pattern
    // not earned yet as the level that brings it, not to be pressed; may be empty.
    struct PatternButton {
        engine::SurfacePattern pattern = engine::SurfacePattern::Plain;
        engine::Image* face = nullptr;
        engine::Image* mark = nullptr;
        engine::Button* button = nullptr;
        engine::Text* caption = nullptr;
    };
    std::vector<PatternButton> patternButtons;
    engine::Color chosenPatternColor = engine::Color::White();
    engine::Color otherPatternColor = engine::Color::White();
    // The level, which decides the patterns offered; none offers the first four.
    const ProgressSystem* progress = nullptr;
    // The delete button's caption, which asks for the second tap; may be empty.
    engine::Text* deleteCaption = nullptr;
    // The slime the editor opened on; the sliders edit it.
    SlimeDataRef currentSlimeData;

    // Called right after the popup holding the screen opens: makes a new slime and edits it.
    void Setup();
    // Called right after the popup holding the screen opens on a slime the user made. Anything else (a designer
    // slime, none) is left alone, and the editor has nothing to edit.
    void EditSlime(const SlimeDataRef& slime);

    void OnForceChanged(float newValue);
    void OnSpringForceChanged(float newValue);
    void OnDampingForceChanged(float newValue);
    void OnBumpinessForceChanged(float newValue);
    void OnHueChanged(float newValue);
    void OnLightnessChanged(float newValue);
    // A pattern not earned yet is refused.
    void SetPattern(engine::SurfacePattern pattern);
    static constexpr const char* lockedPatternKey = "UI_PatternAtLevel";

    // The code of the slime being edited onto the clipboard, with a toast.
    void CopySlimeCode();
    // The clipboard's code into the slime being edited; a bad code only shows a toast saying so.
    void PasteSlimeCode();
    // The first tap asks for a second; the second takes the slime being edited out of the pickers and storage
    // and selects the default slime. True once it is gone. Anything else done in between asks again.
    bool DeleteUserSlime();
    static constexpr const char* deleteKey = "UI_DeleteUserSlime";
    static constexpr const char* confirmDeleteKey = "UI_ConfirmDelete";

    // A user slime as a recipe makes it, its feel values held to the sliders' ranges: how kept slimes come back.
    // A number of 0 takes the lowest one no made slime in the catalogue has.
    SlimeDataRef MakeUserSlime(const std::string& id, const SlimeRecipe& recipe, int number) const;
    // The lowest number from 1 up that no made slime in the catalogue carries.
    static int FreeNumber();
    static SlimeRecipe RecipeOf(const SlimeData& slime);
    // The localized text of the key in the toast.
    static void ShowToast(const char* key);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    SlimeDataRef MadeFromDefaults(const std::string& assetName, const std::string& id, int number) const;
    void ShowControls();
    void SetFeel(float Slime::*field, float newValue);
    void ChangeLook(const std::function<void(SlimeLook&)>& change);
    void ShowLook(SlimeData& slime, const std::optional<SlimeLook>& look) const;
    // Where the look controls stand for a slime that keeps the designer's look.
    SlimeLook DesignerLook() const;
    void ShowLookControls(const SlimeLook& look);
    void ShowPattern(engine::SurfacePattern chosen);
    void ShowUnlocks();
    void OnLevelChanged(int level);
    int Level() const;
    void AskBeforeDeleting(bool asking);
    void Changed();
    void Broadcast() const;

    // Set while the screen moves its own controls, which is no change by the user.
    bool settingControls = false;
    bool deleteAsked = false;
};
