#include "game/store/UserSlimeScreen.h"

#include <string>

#include "engine/scene/EngineError.h"
#include "engine/services/Uuid.h"
#include "engine/ui/Slider.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/GameController.h"
#include "game/slime/SkinsDataProducer.h"

namespace {

using UserSlimeData = GameDataRepository<UserSlimeKey>;

engine::Slider& Required(engine::Slider* slider) {
    if (!slider) throw engine::EngineError("UserSlimeScreen is missing a slider.");
    return *slider;
}

}  // namespace

void UserSlimeScreen::Start() {
    Required(forceSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnForceChanged>(this);
    Required(springForceSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnSpringForceChanged>(this);
    Required(dampingSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnDampingForceChanged>(this);
    Required(bumpinessSettingSlider).onValueChanged.Add<&UserSlimeScreen::OnBumpinessForceChanged>(this);
}

void UserSlimeScreen::Setup() {
    SlimesData* catalogue = GameController::GetSlimesData();
    if (!catalogue) throw engine::EngineError("UserSlimeScreen needs a GameController with a catalogue.");
    const int number = UserSlimeData::GetInt(UserSlimeKey::CurrentUserSlimeNumber);
    UserSlimeData::SaveInt(UserSlimeKey::CurrentUserSlimeNumber, number + 1);
    auto created = SkinsDataProducer::CreateSlimeData("UserSlime_" + std::to_string(number));
    created->idData.id = engine::Uuid::NewV4().ToString();
    created->storeItemViewData = defaultSlimeView;
    created->soundData = defaultSlimeSound;
    created->slime = defaultSlimeSettings;
    currentSlimeData = created;
    catalogue->slimes.push_back(std::move(created));
    // Both pickers rebuild their lists, so the new slime has a cell before it is selected.
    GameEventsSystem<StoreViewControllerEvent, bool>::Instance().Raise(StoreViewControllerEvent::UpdateScroll, true);

    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected,
                                                                currentSlimeData->idData.id);
    // Through the ordinary setter: listeners already attached hear the defaults as if the user moved them.
    Required(forceSettingSlider).SetValue(defaultSlimeSettings.force);
    Required(springForceSettingSlider).SetValue(defaultSlimeSettings.springForce);
    Required(dampingSettingSlider).SetValue(defaultSlimeSettings.damping);
    Required(bumpinessSettingSlider).SetValue(defaultSlimeSettings.bumpiness);
}

void UserSlimeScreen::OnForceChanged(float newValue) { Edit(&Slime::force, newValue); }
void UserSlimeScreen::OnSpringForceChanged(float newValue) { Edit(&Slime::springForce, newValue); }
void UserSlimeScreen::OnDampingForceChanged(float newValue) { Edit(&Slime::damping, newValue); }
void UserSlimeScreen::OnBumpinessForceChanged(float newValue) { Edit(&Slime::bumpiness, newValue); }

void UserSlimeScreen::Edit(float Slime::*field, float newValue) {
    if (!currentSlimeData) return;
    currentSlimeData->slime.*field = newValue;
    const Slime settings = currentSlimeData->slime;
    GameEventsSystem<UserSlimeKey, Slime>::Instance().Raise(UserSlimeKey::UpdatedUserSlimeSettings, settings);
}
