#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}
class IPolicyView;

// A consent gate of its own: shows the policy view until the user signs, quits on a decline, and on every
// start after signing closes the view and announces the signature again.
class PolicyController : public engine::Component {
public:
    // Bound to the view's accept and decline buttons.
    void OnPolicyDecisionMade(bool IsPolicyAccepted);
    void OpenPrivacyPolicy();
    void OpenTermsAndConditions();

    std::string privacyPolicyUrl;
    std::string termsAndConditionsUrl;
    engine::GameObject* policyViewProvider = nullptr;

protected:
    void Start() override;

private:
    IPolicyView* policyView = nullptr;
};
