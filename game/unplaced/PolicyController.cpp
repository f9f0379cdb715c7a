/*
 * Start finds the view, then either shows it or, if the signature is already stored, takes the
 * same path as a fresh acceptance. Accepting stores the flag, closes the view and raises the
 * event, in that order. Declining stores nothing before it quits, so an unsigned user is asked
 * again at the next start.
 */
#include "game/unplaced/PolicyController.h"

#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/unplaced/IPolicyView.h"

void PolicyController::Start() {
    policyView = policyViewProvider ? policyViewProvider->GetComponent<IPolicyView>() : nullptr;
    // Without a view the user could never sign, so a missing provider or component stops here with
    // an error.
    if (!policyView) throw engine::EngineError("Can't find IPolicyView on policyViewProvider!");
    if (GameDataRepository<PolicyEvent>::GetBool(PolicyEvent::IsPolicySigned)) {
        OnPolicyDecisionMade(true);
    } else {
        policyView->ShowPolicyScreen();
    }
}

void PolicyController::OnPolicyDecisionMade(bool IsPolicyAccepted) {
    if (!IsPolicyAccepted) {
        GetWorld().Get<engine::Application>().Quit();
        return;
    }
    // Stored before the view goes, so a run killed in between does not ask again.
    GameDataRepository<PolicyEvent>::SaveBool(PolicyEvent::IsPolicySigned, true);
    // The view is null until Start has found it; a decision made earlier is still stored and
    // announced.
    if (policyView) policyView->ClosePolicyScreen();
    GameEventsSystem<PolicyEvent, bool>::Instance().Raise(PolicyEvent::IsPolicySigned, true);
}

void PolicyController::OpenPrivacyPolicy() { GetWorld().Get<engine::Application>().OpenURL(privacyPolicyUrl); }

void PolicyController::OpenTermsAndConditions() {
    GetWorld().Get<engine::Application>().OpenURL(termsAndConditionsUrl);
}
