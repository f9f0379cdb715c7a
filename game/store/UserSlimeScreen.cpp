/*
 * Edits one user-made slime, currentSlimeData, which is shared with the catalogue, so a change
 * here is a change there. Setup makes a new slime and EditSlime takes an existing one; both fill
 * the controls through ShowControls. Slider and pattern changes go through SetFeel or ChangeLook,
 * which write the slime, broadcast its settings and report the change through Changed. The
 * settingControls flag separates the screen's own control updates from the user's. Pasted codes
 * and kept slimes skip those two setters but are held to the same slider ranges.
 */
#include "game/store/UserSlimeScreen.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/EngineError.h"
#include "engine/scene/World.h"
#include "engine/services/Clipboard.h"
#include "engine/services/Uuid.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/LocalizationManager.h"
#include "game/progress/ProgressSystem.h"
#include "game/slime/PatternUnlocks.h"
#include "game/slime/SkinsDataProducer.h"
#include "game/slime/SlimeLookMaterial.h"
#include "game/store/SliderFeel.h"
#include "game/store/StoreData.h"

namespace {

using UserSlimeData = GameDataRepository<UserSlimeKey>;
using LevelChannel = GameEventsSystem<ProgressSystemValues, int>;

// Guards the four feel sliders, which the screen can't work without; the hue and lightness sliders
// may be absent and are tested where they are used.
engine::Slider& Required(engine::Slider* slider) {
    if (!slider) throw engine::EngineError("UserSlimeScreen is missing a slider.");
    return *slider;
}

// Held to the slider's range, whichever way round it runs; a missing slider holds nothing back.
float Clamped(const engine::Slider* slider, float value) {
    if (!slider) return value;
    // Sorted because std::clamp needs its low bound first: a slider running from 10 down to 2
    // gives 2 and 10, so 12 becomes 10.
    const float low = std::min(slider->MinValue(), slider->MaxValue());
    const float high = std::max(slider->MinValue(), slider->MaxValue());
    return std::clamp(value, low, high);
}

const char* FaultKey(RecipeFault fault) {
    switch (fault) {
        case RecipeFault::Incomplete:
            return "UI_SlimeCodeIncomplete";
        case RecipeFault::NewerVersion:
            return "UI_SlimeCodeNewer";
        case RecipeFault::NotACode:
        case RecipeFault::None:
            break;
    }
    return "UI_SlimeCodeBad";
}

void RaiseUpdateScroll() {
    GameEventsSystem<StoreViewControllerEvent, bool>::Instance().Raise(StoreViewControllerEvent::UpdateScroll, true);
}

}  // namespace

void UserSlimeScreen::Start() {
    Required(forceSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnForceChanged>(this);
    Required(springForceSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnSpringForceChanged>(this);
    Required(dampingSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnDampingForceChanged>(this);
    Required(bumpinessSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnBumpinessForceChanged>(this);
    if (hueSettingSlider) hueSettingSlider->onValueChanged.Add<&UserSlimeScreen::OnHueChanged>(this);
    if (lightnessSettingSlider) lightnessSettingSlider->onValueChanged.Add<&UserSlimeScreen::OnLightnessChanged>(this);
    LevelChannel::Instance().Subscribe<&UserSlimeScreen::OnLevelChanged>(ProgressSystemValues::CurrentLevel, this);
}

void UserSlimeScreen::OnDestroy() {
    LevelChannel::Instance().UnSubscribe<&UserSlimeScreen::OnLevelChanged>(ProgressSystemValues::CurrentLevel, this);
}

void UserSlimeScreen::OnLevelChanged(int) { ShowUnlocks(); }

int UserSlimeScreen::Level() const { return progress ? progress->CurrentLevel() : 1; }

// Run when the controls are shown and at each level change. A pattern that unlocks at level 5 is
// disabled at level 3, with the 5 in its caption, and enabled from level 5 on. Without a progress
// system the level counts as 1.
void UserSlimeScreen::ShowUnlocks() {
    const LocalizationManager* localization = LocalizationManager::Instance();
    for (const PatternButton& entry : patternButtons) {
        const int from = PatternUnlocks::LevelFor(entry.pattern);
        const bool earned = from <= Level();
        if (entry.button) entry.button->SetInteractable(earned);
        if (entry.caption && localization)
            entry.caption->SetText(
                earned ? localization->GetLocalizedValue(PatternUnlocks::CaptionKey(entry.pattern))
                       : localization->GetLocalizedValue(lockedPatternKey, {{"level", std::to_string(from)}}));
    }
}

void UserSlimeScreen::Setup() {
    SlimesData* catalogue = GameController::GetSlimesData();
    if (!catalogue) throw engine::EngineError("UserSlimeScreen needs a GameController with a catalogue.");
    // This counter goes into the asset name and grows with each slime made: a stored 7 gives
    // "UserSlime_7" and saves 8. The number the user sees comes from FreeNumber instead, which can
    // reuse one freed by a deletion.
    const int count = UserSlimeData::GetInt(UserSlimeKey::CurrentUserSlimeNumber);
    // The count starts again after the int's last value rather than overflowing (a store edited by hand).
    const int next = count == std::numeric_limits<int>::max() ? 0 : count + 1;
    UserSlimeData::SaveInt(UserSlimeKey::CurrentUserSlimeNumber, next);
    currentSlimeData =
        MadeFromDefaults("UserSlime_" + std::to_string(count), engine::Uuid::NewV4().ToString(), FreeNumber());
    catalogue->slimes.push_back(currentSlimeData);
    // Both pickers rebuild their lists, so the new slime has a cell before it is selected.
    RaiseUpdateScroll();
    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected,
                                                                currentSlimeData->idData.id);
    ShowControls();
}

// A null or a designer's slime clears the current one and leaves the controls as they were; the
// editing methods then return without doing anything.
void UserSlimeScreen::EditSlime(const SlimeDataRef& slime) {
    currentSlimeData = slime && slime->madeByUser ? slime : nullptr;
    if (currentSlimeData) ShowControls();
}

SlimeDataRef UserSlimeScreen::MadeFromDefaults(const std::string& assetName, const std::string& id, int number) const {
    auto made = SkinsDataProducer::CreateSlimeData(assetName);
    made->idData.id = id;
    made->storeItemViewData = defaultSlimeView;
    // Set after the whole view record is assigned, which would otherwise overwrite it with the
    // default's number.
    made->storeItemViewData.localization.number = number;
    made->soundData = defaultSlimeSound;
    made->slime = defaultSlimeSettings;
    made->madeByUser = true;
    return made;
}

// Finds the lowest unused number from 1 up. The sort makes one pass enough: with 1, 2, 2 and 4
// taken, number goes to 2, then 3, the second 2 doesn't match, and neither does 4, so the result
// is 3.
int UserSlimeScreen::FreeNumber() {
    std::vector<int> taken;
    if (const SlimesData* catalogue = GameController::GetSlimesData())
        for (const SlimeDataRef& slime : catalogue->slimes)
            if (slime->madeByUser) taken.push_back(slime->storeItemViewData.localization.number);
    std::sort(taken.begin(), taken.end());
    int number = 1;
    for (const int used : taken)
        if (used == number) ++number;
    return number;
}

// Through the ordinary setters: listeners already attached hear the values as if the user moved them. That is
// not a change by the user, so a slime left as it was made is not kept.
void UserSlimeScreen::ShowControls() {
    AskBeforeDeleting(false);
    ShowUnlocks();
    // A copy, because each SetValue below can call back into SetFeel, which writes to this same
    // slime before the remaining sliders have been given their values.
    const Slime feel = currentSlimeData->slime;
    // While this is set, SetFeel still stores and broadcasts the values but does not call Changed.
    settingControls = true;
    Required(forceSettingSlider).SetValue(feel.force);
    Required(springForceSettingSlider).SetValue(feel.springForce);
    Required(dampingSettingSlider).SetValue(feel.damping);
    Required(bumpinessSettingSlider).SetValue(feel.bumpiness);
    // A slime without a look shows the designer's nearest equivalent on the controls, and its own
    // look stays empty.
    ShowLookControls(currentSlimeData->look.value_or(DesignerLook()));
    settingControls = false;
    if (nameLabel)
        if (const LocalizationManager* localization = LocalizationManager::Instance()) {
            const LocalizationParams& name = currentSlimeData->storeItemViewData.localization;
            nameLabel->SetText(localization->SlimeName(name.key, name.number));
        }
}

void UserSlimeScreen::OnForceChanged(float newValue) { SetFeel(&Slime::force, newValue); }
void UserSlimeScreen::OnSpringForceChanged(float newValue) { SetFeel(&Slime::springForce, newValue); }
void UserSlimeScreen::OnDampingForceChanged(float newValue) { SetFeel(&Slime::damping, newValue); }
void UserSlimeScreen::OnBumpinessForceChanged(float newValue) { SetFeel(&Slime::bumpiness, newValue); }

void UserSlimeScreen::OnHueChanged(float newValue) {
    ChangeLook([newValue](SlimeLook& look) { look.hue = newValue; });
}

void UserSlimeScreen::OnLightnessChanged(float newValue) {
    ChangeLook([newValue](SlimeLook& look) { look.lightness = newValue; });
}

void UserSlimeScreen::SetPattern(engine::SurfacePattern pattern) {
    // Checked here as well as on the button, so the level rule holds whichever way the call
    // arrives.
    if (PatternUnlocks::LevelFor(pattern) > Level()) return;
    ChangeLook([pattern](SlimeLook& look) { look.pattern = pattern; });
}

void UserSlimeScreen::CopySlimeCode() {
    if (!currentSlimeData) return;
    AskBeforeDeleting(false);
    GetWorld().Get<engine::Clipboard>().SetText(RecipeOf(*currentSlimeData).Encode());
    ShowToast("UI_SlimeCodeCopied");
}

void UserSlimeScreen::PasteSlimeCode() {
    if (!currentSlimeData) return;
    const DecodedRecipe decoded = SlimeRecipe::Decode(GetWorld().Get<engine::Clipboard>().GetText());
    // Leaves before anything is written, so a faulty code changes neither the slime nor the
    // controls.
    if (decoded.fault != RecipeFault::None) return ShowToast(FaultKey(decoded.fault));
    const SlimeRecipe& recipe = decoded.recipe;
    Slime& slime = currentSlimeData->slime;
    slime.force = Clamped(forceSettingSlider, recipe.force);
    slime.springForce = Clamped(springForceSettingSlider, recipe.springForce);
    slime.damping = Clamped(dampingSettingSlider, recipe.damping);
    slime.bumpiness = Clamped(bumpinessSettingSlider, recipe.bumpiness);
    // Runs once all four values are in, so it works on the complete new feel and not on a mix of
    // old and new.
    SliderFeel::Follow(slime, defaultSlimeSettings);
    ShowLook(*currentSlimeData, recipe.look);

    settingControls = true;
    // Set silently: the slime already holds the values, and the single Broadcast below replaces
    // one for each slider.
    Required(forceSettingSlider).SetValueWithoutNotify(slime.force);
    Required(springForceSettingSlider).SetValueWithoutNotify(slime.springForce);
    Required(dampingSettingSlider).SetValueWithoutNotify(slime.damping);
    Required(bumpinessSettingSlider).SetValueWithoutNotify(slime.bumpiness);
    ShowLookControls(recipe.look.value_or(DesignerLook()));
    settingControls = false;
    Broadcast();
    Changed();
    RaiseUpdateScroll();
    ShowToast("UI_SlimeCodePasted");
}

// Takes two calls: the first puts up the question and returns false, the second deletes and
// returns true. Changing the slime, copying its code or showing the controls again in between
// withdraws the question, so the next call asks anew.
bool UserSlimeScreen::DeleteUserSlime() {
    if (!currentSlimeData) return false;
    if (!deleteAsked) {
        AskBeforeDeleting(true);
        return false;
    }
    AskBeforeDeleting(false);
    SlimesData* catalogue = GameController::GetSlimesData();
    if (catalogue) std::erase(catalogue->slimes, currentSlimeData);
    currentSlimeData = nullptr;
    // Invoked directly because Changed() would write to the current slime, which is now null. The
    // slime has already left the catalogue, so listeners and the rebuilt pickers no longer find
    // it.
    onSlimesChanged.Invoke();
    RaiseUpdateScroll();
    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, defaultSlimeId);
    int index = 0;
    if (catalogue) {
        const auto found =
            std::find_if(catalogue->slimes.begin(), catalogue->slimes.end(),
                         [this](const SlimeDataRef& entry) { return entry->idData.id == defaultSlimeId; });
        // The position is taken after the erase, so it matches the shortened list: a default slime
        // at 5 moves to 4 when the deleted one stood before it.
        index = static_cast<int>(found - catalogue->slimes.begin());
    }
    GameEventsSystem<StoreViewControllerEvent, ForceCellSelectionData>::Instance().Raise(
        StoreViewControllerEvent::ForceSelectedSlime, {.index = index, .storeView = nullptr});
    return true;
}

void UserSlimeScreen::AskBeforeDeleting(bool asking) {
    deleteAsked = asking;
    const LocalizationManager* localization = LocalizationManager::Instance();
    if (deleteCaption && localization)
        deleteCaption->SetText(localization->GetLocalizedValue(asking ? confirmDeleteKey : deleteKey));
}

// Rebuilds a slime from its recipe on top of the defaults; adding it to the catalogue is left to
// the caller. A number of 0 or less asks for a free one: with 1 and 2 in use it becomes 3.
SlimeDataRef UserSlimeScreen::MakeUserSlime(const std::string& id, const SlimeRecipe& recipe, int number) const {
    auto made = MadeFromDefaults(id, id, number > 0 ? number : FreeNumber());
    made->slime.force = Clamped(forceSettingSlider, recipe.force);
    made->slime.springForce = Clamped(springForceSettingSlider, recipe.springForce);
    made->slime.damping = Clamped(dampingSettingSlider, recipe.damping);
    made->slime.bumpiness = Clamped(bumpinessSettingSlider, recipe.bumpiness);
    SliderFeel::Follow(made->slime, defaultSlimeSettings);
    ShowLook(*made, recipe.look);
    // Marks it for the next save, which rewrites the whole set from marked slimes; unmarked, a
    // kept slime would drop out of it.
    made->changedByUser = true;
    return made;
}

// Serves both the copied code and the kept set. A missing look stays missing, so a slime in the
// designer's look returns to it when read back.
SlimeRecipe UserSlimeScreen::RecipeOf(const SlimeData& slime) {
    return {.force = slime.slime.force,
            .springForce = slime.slime.springForce,
            .damping = slime.slime.damping,
            .bumpiness = slime.slime.bumpiness,
            .look = slime.look};
}

void UserSlimeScreen::SetFeel(float Slime::*field, float newValue) {
    if (!currentSlimeData) return;
    currentSlimeData->slime.*field = newValue;
    SliderFeel::Follow(currentSlimeData->slime, defaultSlimeSettings);
    Broadcast();
    if (!settingControls) Changed();
}

void UserSlimeScreen::ChangeLook(const std::function<void(SlimeLook&)>& change) {
    // Unlike SetFeel, this ignores the screen's own control updates altogether, since merely
    // showing a slime must not give it a look.
    if (!currentSlimeData || settingControls) return;
    // The first change to a slime without a look starts from the designer's nearest one, so moving
    // the hue keeps that look's lightness and pattern.
    SlimeLook look = currentSlimeData->look.value_or(DesignerLook());
    change(look);
    ShowLook(*currentSlimeData, look);
    ShowPattern(look.pattern);
    Broadcast();
    Changed();
    // The pickers' cells show the slime's look.
    RaiseUpdateScroll();
}

// Stores the look and derives the material from it. The default material is the base each time,
// not the slime's current one, so repeated changes do not build on each other; an empty look
// restores the default material itself.
void UserSlimeScreen::ShowLook(SlimeData& slime, const std::optional<SlimeLook>& look) const {
    slime.look = look;
    slime.slime.material = look && defaultSlimeSettings.material
                               ? SlimeLookMaterial::Make(*defaultSlimeSettings.material, *look)
                               : defaultSlimeSettings.material;
}

SlimeLook UserSlimeScreen::DesignerLook() const {
    return defaultSlimeSettings.material ? SlimeLookMaterial::Nearest(defaultSlimeSettings.material->baseColor)
                                         : SlimeLook{};
}

void UserSlimeScreen::ShowLookControls(const SlimeLook& look) {
    if (hueSettingSlider) hueSettingSlider->SetValueWithoutNotify(look.hue);
    if (lightnessSettingSlider) lightnessSettingSlider->SetValueWithoutNotify(look.lightness);
    ShowPattern(look.pattern);
}

// Goes through all the buttons, so the one chosen before loses its colour and mark.
void UserSlimeScreen::ShowPattern(engine::SurfacePattern chosen) {
    for (const PatternButton& button : patternButtons) {
        const bool isChosen = button.pattern == chosen;
        if (button.face) button.face->color = isChosen ? chosenPatternColor : otherPatternColor;
        if (button.mark) button.mark->SetEnabled(isChosen);
    }
}

// Needs a current slime, which its callers have checked. An edit also withdraws a pending delete
// question, so a later press can't delete on the strength of an old one.
void UserSlimeScreen::Changed() {
    AskBeforeDeleting(false);
    currentSlimeData->changedByUser = true;
    onSlimesChanged.Invoke();
}

void UserSlimeScreen::Broadcast() const {
    const Slime settings = currentSlimeData->slime;
    GameEventsSystem<UserSlimeKey, Slime>::Instance().Raise(UserSlimeKey::UpdatedUserSlimeSettings, settings);
}

// Without a localization manager the key itself is shown, so the toast still appears.
void UserSlimeScreen::ShowToast(const char* key) {
    const LocalizationManager* localization = LocalizationManager::Instance();
    GameEventsSystem<FlowControllerEvent, std::string>::Instance().Raise(
        FlowControllerEvent::ShowToast, localization ? localization->GetLocalizedValue(key) : std::string(key));
}
