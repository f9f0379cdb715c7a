/*
 * Connects the popup stack, the stored consent flags and the event channels. Start reads the flags
 * to choose between the policy popup, the rate popup and neither; later calls open and close
 * screens through Popups(). Changes of the top popup arrive at OnPopupChanged and leave as
 * ChangedScreen text events, while toast requests and finished ratings come in from the channels.
 * The callbacks are registered in Awake, ahead of what Start raises and opens. References that an
 * operation can't do without go through Required, which throws when one is null.
 */
#include "game/flow/FlowController.h"

#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/storage/Preferences.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/LocalizationManager.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "game/flow/ToastMessage.h"
#include "game/services/AnalyticsController.h"
#include "game/settings/AnimatorSwitcher.h"
#include "game/settings/SoundManager.h"
#include "game/store/UserSlimeScreen.h"

namespace {

using GameData = GameDataRepository<GameDataKeys>;
using TextEvents = GameEventsSystem<FlowControllerEvent, std::string>;
using StoreTextEvents = GameEventsSystem<StoreEvent, std::string>;

// A reference the designers left empty stops the operation with a message rather than the program.
template <typename T>
T& Required(T* reference, const char* field) {
    if (!reference) throw engine::EngineError(std::string("FlowController: ") + field + " is not set.");
    return *reference;
}

void RaisePolicyCheckPassed() {
    GameEventsSystem<FlowControllerEvent, bool>::Instance().Raise(FlowControllerEvent::PolicyCheckPassed, true);
}

}  // namespace

void FlowController::Awake() {
    SubscribeToEvents(true);
    if (popupController) popupController->OnPopupChanged.Add<&FlowController::OnPopupChanged>(this);
}

// The channels outlive the scene; a flow that goes before the process ends takes its callbacks along.
void FlowController::OnDestroy() { SubscribeToEvents(false); }

// Awake passes true and OnDestroy false. Both directions bind the same method and object, so an
// event added to this list is also released.
void FlowController::SubscribeToEvents(bool isSubscribing) {
    TextEvents::Instance().Subscribe(FlowControllerEvent::ShowToast,
                                     TextEvents::Callback::Bind<&FlowController::OnShowToast>(this), isSubscribing);
    StoreTextEvents::Instance().Subscribe(StoreEvent::RateComplited,
                                          StoreTextEvents::Callback::Bind<&FlowController::OnRateCompleted>(this),
                                          isSubscribing);
}

void FlowController::Start() {
    const bool isAcceptedPolicy = GameData::GetBool(GameDataKeys::IsAcceptedPolicy, false);
    const bool isAnalyticsEnabled = GameData::GetBool(GameDataKeys::IsAnalyticsEnabled, false);
    // Stored consent is announced again on each launch, since a listener such as the squish hint
    // keeps it only in memory.
    if (isAnalyticsEnabled) RaisePolicyCheckPassed();
    const bool isRatePopupShown = GameData::GetBool(GameDataKeys::IsRatePopupShown, false);
    const bool isFirstLaunch = GameData::GetBool(GameDataKeys::IsFirstLaunch, true);
    // While the flags persist, the first launch reads true, false, false and opens the policy
    // popup; after acceptance the second reads false, true, true and opens the rate popup; from
    // the third, IsRatePopupShown keeps both closed. Without acceptance the policy popup returns
    // at each launch, whatever IsFirstLaunch says.
    if (isFirstLaunch || !isAcceptedPolicy || !isAnalyticsEnabled) {
        Popups().Open(PopupTitle::Policy);
        GameData::SaveBool(GameDataKeys::IsFirstLaunch, false);
    } else if (!isRatePopupShown) {
        ShowRatePopup();
        GameData::SaveBool(GameDataKeys::IsRatePopupShown, true);
    }
    UpdateAnimator(false);
    WarnWhenChangesAreNotKept();
}

// A store that can't be written still runs with the values it holds; the user is told once that this run's
// changes won't last.
void FlowController::WarnWhenChangesAreNotKept() {
    if (engine::Preferences::Current().KeepsChanges()) return;
    if (const LocalizationManager* localization = LocalizationManager::Instance())
        OnShowToast(localization->GetLocalizedValue(changesNotSavedKey));
}

PopupController& FlowController::Popups() const { return Required(popupController, "popupController"); }

void FlowController::OnShowToast(const std::string& message) { Required(toast, "toast").ShowMessage(message); }

// The channel carries strings, so the title travels as its enumerator's name; a listener has to
// compare it with the same EnumName, as the squish hint does for the main screen.
void FlowController::OnPopupChanged(PopupTitle title) {
    TextEvents::Instance().Raise(FlowControllerEvent::ChangedScreen, std::string(engine::EnumName(title)));
}

void FlowController::OnRateCompleted(const std::string&) { ReturnToMainScreen(); }

void FlowController::ShowAllSlimesScreen() { Popups().Open(PopupTitle::SlimesShowcase); }

void FlowController::HideAllSlimesScreen() { Popups().Close(PopupTitle::SlimesShowcase); }

void FlowController::ShowSettings(bool shouldShow) {
    if (!shouldShow) {
        Popups().Close(PopupTitle::Settings);
        return;
    }
    // The popup is opened before its sound and analytics toggles are brought up to date; closing
    // needs neither manager.
    Popups().Open(PopupTitle::Settings);
    Required(soundManager, "soundManager").OnOpenSettings();
    Required(analyticsController, "analyticsController").UpdateToggle();
}

void FlowController::ShowUserSlimeScreen() {
    if (UserSlimeScreen* screen = OpenUserSlimeScreen()) screen->Setup();
}

void FlowController::EditUserSlime() {
    // An unknown id gives a default entry rather than null, so the check below can read it
    // directly.
    const SlimeDataRef selected = GameController::GetSlimeDataWithId(GameController::SelectedSlimeId());
    // A stale tap (the pick changed in the same frame) opens nothing rather than an editor with nothing in it.
    if (!selected->madeByUser) return;
    if (UserSlimeScreen* screen = OpenUserSlimeScreen()) screen->EditSlime(selected);
}

// Opens the popup before looking up its component. The result is null when the entry has no panel
// or the panel has no UserSlimeScreen, and callers then skip their setup.
UserSlimeScreen* FlowController::OpenUserSlimeScreen() {
    Popups().Open(PopupTitle::UserSlime);
    Popup* panel = Popups().GetPopupData(PopupTitle::UserSlime).popup;
    return panel ? panel->GetGameObject().GetComponent<UserSlimeScreen>() : nullptr;
}

// Both flags are stored before the event goes out, so a listener that reads them finds the consent
// in place.
void FlowController::OnAcceptedPolicy() {
    GameData::SaveBool(GameDataKeys::IsAcceptedPolicy, true);
    GameData::SaveBool(GameDataKeys::IsAnalyticsEnabled, true);
    Popups().Close(PopupTitle::Policy);
    RaisePolicyCheckPassed();
}

void FlowController::ShowPrivacyPolicyPage() { OpenUrl(privacyPolicyUrl); }

void FlowController::ShowTermsAndConditionPage() { OpenUrl(termsAndConditionsUrl); }

void FlowController::OpenUrl(const std::string& url) { GetWorld().Get<engine::Application>().OpenURL(url); }

void FlowController::OpenRateLink() {
    // The popups close as soon as the link is handed over, without waiting for a rating.
    OpenUrl(storeLinkPrefix + engine::Application::Identifier());
    ReturnToMainScreen();
}

void FlowController::ReturnToMainScreen() { Popups().CloseAll(); }

void FlowController::FullScreanMode() { Popups().ToggleHiddenceCurrent(); }

void FlowController::Close() { Popups().Close(); }

void FlowController::ShowRatePopup() { Popups().Open(PopupTitle::Rate); }

void FlowController::UpdateAnimator(bool isOn) {
    for (AnimatorSwitcher* switcher : animatorSwitchers) Required(switcher, "animatorSwitchers").Switch(isOn);
}
