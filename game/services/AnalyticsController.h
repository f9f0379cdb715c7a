#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/services/AnalyticsSdk.h"

namespace engine {
class Animator;
class EngineAnalytics;
}  // namespace engine

// Sends screens, slime selections and new levels to both analytics services, which stay off until the user
// has agreed to the privacy policy. Screens seen before the SDK is usable are kept and sent, in order, once
// it is. Also drives the analytics switch of the settings popup.
class AnalyticsController : public engine::Component {
public:
    // Screen names received while the SDK was not ready, oldest first.
    std::vector<std::string> eventsBeforeAnalyticsEnabled;
    bool isAnalyticsSdkReady = false;
    // Set by the designers.
    engine::Animator* toggleSettingsAnalyitcsAnimator = nullptr;

    void UpdateToggle();
    void AnalyticsToggleClicked();
    void SetAnalyticsEnabled(bool isEnabled);
    void SetEngineAnalyticsEnable(bool isEnabled);
    void SetSdkAnalyticsEnable(bool isEnabled);
    void SendAllUnsentEvents();
    // The SDK is a service of the world, so the one it reports to is named.
    static void SendScreen(engine::AnalyticsSdk& sdk, const std::string& newScreen);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPolicyCheckPassed(const bool& isPassed);
    void OnDependencyCheckCompleted(engine::DependencyStatus status);
    void OnChangedScreen(const std::string& screen);
    void OnItemHasBeenSelected(const std::string& slimeId);
    void OnCurrentLevel(const int& level);
    void ShowOnToggle(bool isEnabled);

    engine::EngineAnalytics* engineAnalytics = nullptr;
    engine::AnalyticsSdk* sdk = nullptr;
    // Shared with dependency checks under way, so that a completion arriving after this component has gone
    // finds nobody to call.
    std::shared_ptr<AnalyticsController*> alive;
    bool reportingSubscribed = false;
};
