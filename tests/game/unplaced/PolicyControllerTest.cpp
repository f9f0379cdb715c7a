/*
 * Tests the gate that asks for consent to a policy at start. A panel with a recording view, a
 * controller and an event listener form one Gate, and creating a Gate stands for one launch of the
 * game. The decision passes from the controller to the stored preferences, then to the view and to
 * the event subscribers, and the tests check all of these ends. Preferences are scoped to a test
 * and must be set up before the Gate, which reads them while it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Application.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/unplaced/IPolicyView.h"
#include "game/unplaced/PolicyController.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

// Records what the gate asks of it, with whether the signature was stored at the time.
class RecordingView : public engine::Component, public IPolicyView {
public:
    void ShowPolicyScreen() override { calls.push_back("show"); }
    // The stored flag is read at the moment of the call, so the recorded text shows whether the
    // signature was saved before the view was closed.
    void ClosePolicyScreen() override { calls.push_back(Signed() ? "close (signed)" : "close (unsigned)"); }
    static bool Signed() { return GameDataRepository<PolicyEvent>::GetBool(PolicyEvent::IsPolicySigned); }

    std::vector<std::string> calls;
};

class Gate {
public:
    explicit Gate(bool withView = true) {
        // Subscribing comes before the world is loaded and stepped, because a signature that is
        // already stored is announced during the start and would otherwise be missed.
        GameEventsSystem<PolicyEvent, bool>::Instance().Subscribe(
            PolicyEvent::IsPolicySigned, engine::Delegate<void(const bool&)>::Bind<&Gate::OnSigned>(this), true);
        test.Load([&](engine::World& world) {
            engine::GameObject& panel = world.CreateGameObject("policy panel");
            if (withView) view = &panel.AddComponent<RecordingView>();
            controller = &world.CreateGameObject("gate").AddComponent<PolicyController>();
            // The provider is set even when the panel has no view, so that case tests a missing
            // view and not a missing provider.
            controller->policyViewProvider = &panel;
            controller->privacyPolicyUrl = "https://example.org/privacy";
            controller->termsAndConditionsUrl = "https://example.org/terms";
        });
        test.Step();
    }
    // The event system is a shared instance that outlives the gate, and the delegate points to
    // this object. Without unsubscribing, a later event would call into a destroyed Gate.
    ~Gate() {
        GameEventsSystem<PolicyEvent, bool>::Instance().UnSubscribe(
            PolicyEvent::IsPolicySigned, engine::Delegate<void(const bool&)>::Bind<&Gate::OnSigned>(this));
    }

    squish::testing::TestWorld test;
    PolicyController* controller = nullptr;
    RecordingView* view = nullptr;
    std::vector<bool> announced;

private:
    void OnSigned(const bool& value) { announced.push_back(value); }
};

using Calls = std::vector<std::string>;

TEST(PolicyController, ShowsTheViewUntilADecisionAndStoresOnlyAnAcceptance) {
    // Declared outside the inner block so that both gates share one store and the second sees what
    // the first left behind.
    squish::testing::ScopedPreferences prefs;
    {
        Gate gate;
        EXPECT_EQ(gate.view->calls, (Calls{"show"}));
        EXPECT_TRUE(prefs.Store().List().empty());
        // A refusal asks the world to quit and leaves no trace: nothing is stored and nothing
        // announced, so the next launch has to ask again.
        gate.controller->OnPolicyDecisionMade(false);
        EXPECT_TRUE(gate.test.World().QuitRequested());
        EXPECT_TRUE(prefs.Store().List().empty());
        EXPECT_TRUE(gate.announced.empty());
    }
    Gate next;
    EXPECT_EQ(next.view->calls, (Calls{"show"}));
    next.controller->OnPolicyDecisionMade(true);
    // The view is closed only after the signature was stored, and the screen is not shown a second
    // time.
    EXPECT_EQ(next.view->calls, (Calls{"show", "close (signed)"}));
    EXPECT_EQ(next.announced, (std::vector<bool>{true}));
    EXPECT_FALSE(next.test.World().QuitRequested());
}

TEST(PolicyController, ASignedPolicyClosesTheViewAndAnnouncesAgainOnEveryStart) {
    squish::testing::ScopedPreferences prefs;
    // Saved before the gate exists, as if an earlier launch had accepted. The view then gets a
    // close without a show, and subscribers still hear the value.
    GameDataRepository<PolicyEvent>::SaveBool(PolicyEvent::IsPolicySigned, true);
    Gate gate;
    EXPECT_EQ(gate.view->calls, (Calls{"close (signed)"}));
    EXPECT_EQ(gate.announced, (std::vector<bool>{true}));
}

TEST(PolicyController, AProviderWithoutAViewIsAConfigurationError) {
    squish::testing::ScopedPreferences prefs;
    Gate gate(false);
    EXPECT_TRUE(gate.test.Log().Contains("Can't find IPolicyView on policyViewProvider!"));
    // With no view the start stops at the logged error, and no consent is announced.
    EXPECT_TRUE(gate.announced.empty());
}

TEST(PolicyController, OpensThePolicyAndTermsAddresses) {
    squish::testing::ScopedPreferences prefs;
    Gate gate;
    gate.controller->OpenPrivacyPolicy();
    gate.controller->OpenTermsAndConditions();
    EXPECT_EQ(gate.test.World().Get<engine::Application>().OpenedUrls(),
              (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
}

}  // namespace
