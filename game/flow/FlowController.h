#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/PopupTitle.h"

class AnalyticsController;
class AnimatorSwitcher;
class PopupController;
class SoundManager;
class ToastMessage;
class UserSlimeScreen;

// Decides what the user sees: the consent or the rate popup at launch, the screens the buttons open, the
// policy, terms and store links, toasts on request and one when this run's changes can't be saved, and a
// screen-change event for every top popup shown. The popup stack holds the screen state; the stored flags
// carry what outlives a run. The stack must start before this component (a lower execution order), or the root
// screen would open above the consent popup.
class FlowController : public engine::Component {
public:
    static constexpr const char* storeLinkPrefix = "market://details?id=";
    static constexpr const char* changesNotSavedKey = "UI_ChangesNotSaved";

    void ShowAllSlimesScreen();
    void HideAllSlimesScreen();
    void ShowSettings(bool shouldShow);
    void ShowUserSlimeScreen();
    // The editor on the selected slime, which the user made: no new slime.
    void EditUserSlime();
    void OnAcceptedPolicy();
    void ShowPrivacyPolicyPage();
    void ShowTermsAndConditionPage();
    void OpenUrl(const std::string& url);
    void OpenRateLink();
    void ReturnToMainScreen();
    void FullScreanMode();
    void Close();
    void ShowRatePopup();
    void UpdateAnimator(bool isOn);

    PopupController* popupController = nullptr;
    std::string privacyPolicyUrl;
    std::string termsAndConditionsUrl;
    SoundManager* soundManager = nullptr;
    ToastMessage* toast = nullptr;
    AnalyticsController* analyticsController = nullptr;
    std::vector<AnimatorSwitcher*> animatorSwitchers;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnShowToast(const std::string& message);
    void WarnWhenChangesAreNotKept();
    void OnPopupChanged(PopupTitle title);
    void OnRateCompleted(const std::string& ignored);
    void SubscribeToEvents(bool isSubscribing);
    PopupController& Popups() const;
    UserSlimeScreen* OpenUserSlimeScreen();
};
