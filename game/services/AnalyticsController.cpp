/*
 * Listens to the game's event channels and passes what they report to two analytics services that
 * become usable at different times. Engine analytics can be called from Awake on; the SDK gets
 * events only after consent has started a dependency check and its result has come back to the
 * main thread. Until then screen names wait in a list that is sent once the check succeeds, while
 * selections and levels go to engine analytics alone. The settings switch works from the stored
 * setting, with no copy kept here.
 */
#include "game/services/AnalyticsController.h"

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/ui/Animator.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"

namespace {

using Data = GameDataRepository<GameDataKeys>;
using ConsentChannel = GameEventsSystem<FlowControllerEvent, bool>;
using ScreenChannel = GameEventsSystem<FlowControllerEvent, std::string>;
using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;
using LevelChannel = GameEventsSystem<ProgressSystemValues, int>;

bool StoredSetting() { return Data::GetBool(GameDataKeys::IsAnalyticsEnabled, false); }

}  // namespace

void AnalyticsController::Awake() {
    engineAnalytics = &GetWorld().Get<engine::EngineAnalytics>();
    sdk = &GetWorld().Get<engine::AnalyticsSdk>();
    // Holds the address of this component without owning it; pending checks keep weak references,
    // which expire once OnDestroy resets this pointer.
    alive = std::make_shared<AnalyticsController*>(this);
    SetEngineAnalyticsEnable(StoredSetting());
    UpdateToggle();
    // Subscribed in Awake rather than Start, so consent announced before this component's Start is
    // still heard.
    ConsentChannel::Instance().Subscribe<&AnalyticsController::OnPolicyCheckPassed>(
        FlowControllerEvent::PolicyCheckPassed, this);
}

void AnalyticsController::Start() {
    ScreenChannel::Instance().Subscribe<&AnalyticsController::OnChangedScreen>(FlowControllerEvent::ChangedScreen,
                                                                               this);
    SelectionChannel::Instance().Subscribe<&AnalyticsController::OnItemHasBeenSelected>(StoreEvent::ItemHasBeenSelected,
                                                                                        this);
    LevelChannel::Instance().Subscribe<&AnalyticsController::OnCurrentLevel>(ProgressSystemValues::CurrentLevel, this);
    reportingSubscribed = true;
}

// The channels outlive every scene, so a controller that goes must take its handlers with it.
void AnalyticsController::OnDestroy() {
    // From here on a queued completion fails to lock its weak reference and does nothing.
    alive.reset();
    ConsentChannel::Instance().UnSubscribe<&AnalyticsController::OnPolicyCheckPassed>(
        FlowControllerEvent::PolicyCheckPassed, this);
    // Start may never have run, in which case there are no reporting handlers to remove.
    if (!reportingSubscribed) return;
    ScreenChannel::Instance().UnSubscribe<&AnalyticsController::OnChangedScreen>(FlowControllerEvent::ChangedScreen,
                                                                                 this);
    SelectionChannel::Instance().UnSubscribe<&AnalyticsController::OnItemHasBeenSelected>(
        StoreEvent::ItemHasBeenSelected, this);
    LevelChannel::Instance().UnSubscribe<&AnalyticsController::OnCurrentLevel>(ProgressSystemValues::CurrentLevel,
                                                                               this);
}

void AnalyticsController::UpdateToggle() { ShowOnToggle(StoredSetting()); }

// Flips the stored value, which SetAnalyticsEnabled then overwrites: stored false becomes true,
// and the next tap reads true and turns it off.
void AnalyticsController::AnalyticsToggleClicked() { SetAnalyticsEnabled(!StoredSetting()); }

void AnalyticsController::SetAnalyticsEnabled(bool isEnabled) {
    ShowOnToggle(isEnabled);
    Data::SaveBool(GameDataKeys::IsAnalyticsEnabled, isEnabled);
    SetEngineAnalyticsEnable(isEnabled);
    SetSdkAnalyticsEnable(isEnabled);
}

void AnalyticsController::SetEngineAnalyticsEnable(bool isEnabled) { engineAnalytics->SetEnabled(isEnabled); }

void AnalyticsController::SetSdkAnalyticsEnable(bool isEnabled) {
    if (isAnalyticsSdkReady) sdk->SetAnalyticsCollectionEnabled(isEnabled);
}

void AnalyticsController::SendAllUnsentEvents() {
    if (!isAnalyticsSdkReady) return;
    // Goes oldest first and empties the list afterwards, so a second call sends nothing twice.
    for (const std::string& screen : eventsBeforeAnalyticsEnabled) SendScreen(*sdk, screen);
    eventsBeforeAnalyticsEnabled.clear();
}

void AnalyticsController::SendScreen(engine::AnalyticsSdk& sdk, const std::string& newScreen) {
    // An empty name can enter the waiting list, since OnChangedScreen does not filter; it is
    // dropped here on both paths.
    if (newScreen.empty()) return;
    sdk.SetCurrentScreen(newScreen, newScreen);
    sdk.LogEvent("current_screen", {{"screen", newScreen}});
}

void AnalyticsController::OnPolicyCheckPassed(const bool& isPassed) {
    if (!isPassed) return;
    UpdateToggle();
    SetEngineAnalyticsEnable(true);
    // The result arrives on the SDK's thread; only the main thread may touch the flag and the list.
    engine::MainThreadQueue& queue = GetWorld().GetMainThreadQueue();
    sdk->CheckAndFixDependenciesAsync(
        [&queue, controller = std::weak_ptr<AnalyticsController*>(alive)](engine::DependencyStatus status) {
            // Runs on the SDK's thread, so it only posts; the weak reference is locked later, on
            // the main thread, just before the call.
            queue.Post([controller, status] {
                if (const auto self = controller.lock()) (*self)->OnDependencyCheckCompleted(status);
            });
        });
}

void AnalyticsController::OnDependencyCheckCompleted(engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all analytics SDK dependencies: ") +
                           engine::DependencyStatusName(status));
        return;
    }
    sdk->SetAnalyticsCollectionEnabled(true);
    // Must be set before the call below, which returns at once while the flag is false.
    isAnalyticsSdkReady = true;
    SendAllUnsentEvents();
}

void AnalyticsController::OnChangedScreen(const std::string& screen) {
    if (isAnalyticsSdkReady) {
        SendScreen(*sdk, screen);
    } else {
        eventsBeforeAnalyticsEnabled.push_back(screen);
    }
}

void AnalyticsController::OnItemHasBeenSelected(const std::string& slimeId) {
    const SlimeDataRef slime = GameController::GetSlimeDataWithId(slimeId);
    // An id with no slime, or a slime with no localization key, reports nothing to either service.
    if (!slime) return;
    const std::string& key = slime->storeItemViewData.localization.key;
    if (key.empty()) return;
    // The key goes in twice, as the value of "Slime Name" and as an attribute name of its own with
    // the value 1.
    engineAnalytics->CustomEvent("Selected Slime", {{"Slime Name", key}, {key, 1}});
    if (isAnalyticsSdkReady) sdk->LogEvent("selected_slime", {{"slime_name", key}});
}

void AnalyticsController::OnCurrentLevel(const int& level) {
    engineAnalytics->CustomEvent("Level Up", {{"Level", level}});
    if (isAnalyticsSdkReady)
        sdk->LogEvent(engine::AnalyticsSdk::EventLevelUp,
                      {{engine::AnalyticsSdk::ParameterLevel, static_cast<std::int64_t>(level)}});
}

void AnalyticsController::ShowOnToggle(bool isEnabled) {
    // Scenes without the settings popup (tests, tools) have no switch to show it on.
    if (toggleSettingsAnalyitcsAnimator) toggleSettingsAnalyitcsAnimator->SetBool("isSoundEnabled", isEnabled);
}
