/*
 * Runs a PopupController in a small test world and checks three things: the order of its stack,
 * which panels are active, and what it tells its listeners. PopupStack builds the panels, wires
 * the listeners and steps the world once, so a test starts with the root popup already open. A
 * test then opens, closes or hides popups, or queues a key and steps, and compares the stack with
 * the two records, announced and closed. Calling Clear between phases keeps the announcements of
 * the setup out of the next comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Animator.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/AnimationEventHandler.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "tests/support/TestWorld.h"

namespace {

// A hide animation that ends by switching its panel off, as the designers make them.
engine::AnimatorControllerRef HideAnimation() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Hide";
    // The event comes 0.25 s into the clip, so a panel is still active right after Close and
    // inactive once a test has stepped 0.5 s.
    clip->events.push_back({0.25f, "Hidden"});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({Popup::hiddenParameter, false});
    // The parameter starts false and this state asks for true, so the hide clip waits until a
    // popup sets the parameter.
    controller->states.push_back({"Hidden", clip, {{Popup::hiddenParameter, true}}});
    controller->states.push_back({"Shown", nullptr, {}});
    return controller;
}

// The root screen, a panel per title (Rate with a hide animation) and a record of what the stack tells.
class PopupStack {
public:
    PopupStack() {
        // The event channel is a shared instance that outlives this object, and the delegate holds
        // a raw pointer to it. The destructor therefore has to unsubscribe an equal delegate, or a
        // later test would call into a dead fixture.
        GameEventsSystem<PopupControllerEvent, PopupData>::Instance().Subscribe(
            PopupControllerEvent::OnBack, engine::Delegate<void(const PopupData&)>::Bind<&PopupStack::OnBack>(this),
            true);
        test.Load([this](engine::World& world) {
            controller = &world.CreateGameObject("popups").AddComponent<PopupController>();
            for (PopupTitle title : {PopupTitle::Slime, PopupTitle::Settings, PopupTitle::SlimesShowcase,
                                     PopupTitle::Policy, PopupTitle::Rate}) {
                engine::GameObject& panel = world.CreateGameObject(std::string(engine::EnumName(title)));
                // Panels start inactive, so a panel that is active later was switched on through
                // the controller.
                panel.SetActive(false);
                if (title == PopupTitle::Rate) {
                    // Rate is the one panel with an animator and an event handler. The others have
                    // nothing to play, and the tests expect them to go inactive as soon as they
                    // are closed.
                    panel.AddComponent<engine::Animator>().SetController(HideAnimation());
                    panel.AddComponent<AnimationEventHandler>();
                }
                controller->popupsData.push_back({title, &panel.AddComponent<Popup>()});
            }
            // The root is whichever title comes first in the loop above, here Slime. Reordering
            // that list would change the root and break the expected stacks.
            controller->rootPopupData = controller->popupsData[0];
            // Attached before the first step, so that the opening of the root is recorded as well.
            controller->OnPopupChanged.Add(engine::Delegate<void(PopupTitle)>::Bind<&PopupStack::OnChanged>(this));
        });
        test.Step();
    }
    ~PopupStack() {
        GameEventsSystem<PopupControllerEvent, PopupData>::Instance().UnSubscribe(
            PopupControllerEvent::OnBack, engine::Delegate<void(const PopupData&)>::Bind<&PopupStack::OnBack>(this));
    }

    // Dereferences the popup without a check, so it may be asked only for the five titles that
    // were given a panel above.
    engine::GameObject& Panel(PopupTitle title) { return controller->GetPopupData(title).popup->GetGameObject(); }
    bool Shown(PopupTitle title) { return Panel(title).ActiveSelf(); }
    // Titles run from the top of the stack down to the root: opening Settings and then Policy
    // gives Policy, Settings, Slime.
    std::vector<PopupTitle> Stack() const {
        std::vector<PopupTitle> titles;
        for (const PopupData& entry : controller->ActivePopups()) titles.push_back(entry.popupTitle);
        return titles;
    }
    // Empties the two records and leaves the controller's stack as it is.
    void Clear() {
        announced.clear();
        closed.clear();
    }

    squish::testing::TestWorld test;
    PopupController* controller = nullptr;
    // Each announcement with whether its panel was already showing when the listeners heard of it.
    std::vector<std::pair<PopupTitle, bool>> announced;
    std::vector<PopupTitle> closed;

private:
    // Reads the panel's state inside the callback. A false therefore proves that the announcement
    // came before the panel was switched on; reading it after the call would lose that order.
    void OnChanged(PopupTitle title) { announced.emplace_back(title, Shown(title)); }
    void OnBack(const PopupData& data) { closed.push_back(data.popupTitle); }
};

using Announced = std::vector<std::pair<PopupTitle, bool>>;
using Titles = std::vector<PopupTitle>;

TEST(PopupController, OpensTheRootAtStartAndShowsEachTopAfterAnnouncingIt) {
    PopupStack stack;
    EXPECT_EQ(stack.announced, (Announced{{PopupTitle::Slime, false}}));
    EXPECT_TRUE(stack.Shown(PopupTitle::Slime));
    stack.Clear();

    stack.controller->Open(PopupTitle::Settings);
    EXPECT_FALSE(stack.Shown(PopupTitle::Slime));
    EXPECT_TRUE(stack.Shown(PopupTitle::Settings));
    EXPECT_EQ(stack.announced, (Announced{{PopupTitle::Settings, false}}));

    stack.Clear();
    stack.controller->Close();
    EXPECT_FALSE(stack.Shown(PopupTitle::Settings));
    EXPECT_TRUE(stack.Shown(PopupTitle::Slime));
    EXPECT_EQ(stack.closed, (Titles{PopupTitle::Settings}));
    // Slime went inactive beneath Settings, so its return follows the same order as a first
    // opening: announced while inactive, then shown.
    EXPECT_EQ(stack.announced, (Announced{{PopupTitle::Slime, false}}));
    EXPECT_EQ(stack.Stack(), (Titles{PopupTitle::Slime}));
}

// Policy is the exception to the rule that a new top hides the popup below it. Slime beneath
// Settings goes inactive in the test above, while SlimesShowcase stays active here.
TEST(PopupController, ThePolicyPopupLeavesThePopupBeneathInView) {
    PopupStack stack;
    stack.controller->Open(PopupTitle::SlimesShowcase);
    stack.controller->Open(PopupTitle::Policy);
    EXPECT_TRUE(stack.Shown(PopupTitle::SlimesShowcase));
    EXPECT_TRUE(stack.Shown(PopupTitle::Policy));
}

TEST(PopupController, TheBackKeyClosesTheTopButNeverPolicyOrTheRoot) {
    // The opened titles are listed in the order of the calls, bottom to top, but the expected
    // stack is listed top first. The third case puts Policy under Settings, which shows that
    // Policy holds back the key only while it is on top.
    const struct {
        const char* name;
        Titles opened;
        Titles after;
    } cases[] = {
        {"root only", {}, {PopupTitle::Slime}},
        {"policy on top",
         {PopupTitle::Settings, PopupTitle::Policy},
         {PopupTitle::Policy, PopupTitle::Settings, PopupTitle::Slime}},
        {"settings on top", {PopupTitle::Policy, PopupTitle::Settings}, {PopupTitle::Policy, PopupTitle::Slime}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopupStack stack;
        for (PopupTitle title : c.opened) stack.controller->Open(title);
        stack.Clear();
        // The key is queued first because the controller gets to react to it during the step.
        stack.test.QueueKey(engine::KeyCode::Escape);
        stack.test.Step();
        EXPECT_EQ(stack.Stack(), c.after);
        // The one added stands for the root, which is on the stack without being in the opened
        // list. Settings on top gives 2 + 1 - 2 = 1 closing; Policy on top gives 2 + 1 - 3 = 0.
        EXPECT_EQ(stack.closed.size(), c.opened.size() + 1 - c.after.size());
    }
}

TEST(PopupController, ATitleOpenedTwiceIsClosedOnceWithOneOnBack) {
    PopupStack stack;
    stack.controller->Open(PopupTitle::Settings);
    stack.controller->Open(PopupTitle::SlimesShowcase);
    stack.controller->Open(PopupTitle::Settings);
    EXPECT_EQ(stack.Stack(),
              (Titles{PopupTitle::Settings, PopupTitle::SlimesShowcase, PopupTitle::Settings, PopupTitle::Slime}));
    stack.Clear();
    // Closing by title takes out both entries, the top one and the one under SlimesShowcase, yet
    // listeners hear OnBack once for the title and not once per entry.
    stack.controller->Close(PopupTitle::Settings);
    EXPECT_EQ(stack.Stack(), (Titles{PopupTitle::SlimesShowcase, PopupTitle::Slime}));
    EXPECT_EQ(stack.closed, (Titles{PopupTitle::Settings}));
    EXPECT_TRUE(stack.Shown(PopupTitle::SlimesShowcase));

    stack.Clear();
    stack.controller->Close(PopupTitle::Settings);  // no longer on the stack
    EXPECT_TRUE(stack.closed.empty());
    EXPECT_TRUE(stack.announced.empty());
}

TEST(PopupController, CloseAllLeavesTheRootShownAndAnnouncedLast) {
    PopupStack stack;
    for (PopupTitle title : {PopupTitle::Settings, PopupTitle::SlimesShowcase, PopupTitle::Policy})
        stack.controller->Open(title);
    stack.Clear();
    stack.controller->CloseAll();
    EXPECT_EQ(stack.Stack(), (Titles{PopupTitle::Slime}));
    // Popups are closed from the top down, the reverse of the order in which they were opened.
    EXPECT_EQ(stack.closed, (Titles{PopupTitle::Policy, PopupTitle::SlimesShowcase, PopupTitle::Settings}));
    // An assertion that stops the test, because calling back() on an empty vector is undefined.
    // How many announcements come before the last is left open.
    ASSERT_FALSE(stack.announced.empty());
    EXPECT_EQ(stack.announced.back().first, PopupTitle::Slime);
    EXPECT_TRUE(stack.Shown(PopupTitle::Slime));

    stack.Clear();
    stack.controller->Close();  // the root alone stays
    EXPECT_TRUE(stack.closed.empty());
    EXPECT_EQ(stack.Stack(), (Titles{PopupTitle::Slime}));
}

// With an animator, Close just sets the hidden parameter, and the clip's event leads to the panel
// being switched off later. In between, the popup already reports itself as not visible although
// its object is active, so the two states must not be taken for one another.
TEST(PopupController, APanelWithAnAnimatorStaysActiveUntilItsHideAnimationEnds) {
    PopupStack stack;
    stack.controller->Open(PopupTitle::Rate);
    stack.controller->Close();
    engine::GameObject& rate = stack.Panel(PopupTitle::Rate);
    EXPECT_TRUE(rate.ActiveSelf());
    EXPECT_TRUE(rate.GetComponent<engine::Animator>()->GetBool(Popup::hiddenParameter));
    EXPECT_FALSE(rate.GetComponent<Popup>()->IsVisible());
    stack.test.StepSeconds(0.5f);
    EXPECT_FALSE(rate.ActiveSelf());

    stack.controller->Open(PopupTitle::Rate);
    EXPECT_TRUE(rate.ActiveSelf());
    // Reopening has to clear the parameter too: left true, it would still satisfy the condition of
    // the Hidden state.
    EXPECT_FALSE(rate.GetComponent<engine::Animator>()->GetBool(Popup::hiddenParameter));
}

TEST(PopupController, HidingAndReshowingTheTopAnnouncesItAgain) {
    PopupStack stack;
    stack.controller->Open(PopupTitle::Settings);
    stack.Clear();
    stack.controller->HideCurrent(true);
    EXPECT_FALSE(stack.Shown(PopupTitle::Settings));
    stack.controller->HideCurrent(false);
    EXPECT_TRUE(stack.Shown(PopupTitle::Settings));
    stack.controller->ToggleHiddenceCurrent();
    EXPECT_FALSE(stack.Shown(PopupTitle::Settings));
    stack.controller->ToggleHiddenceCurrent();
    EXPECT_TRUE(stack.Shown(PopupTitle::Settings));
    // Two rounds of hiding and showing add up to a single announcement, again made while the panel
    // was inactive.
    EXPECT_EQ(stack.announced, (Announced{{PopupTitle::Settings, false}}));
    // Hiding the top does not pop it: the entry keeps its place above the root.
    EXPECT_EQ(stack.Stack(), (Titles{PopupTitle::Settings, PopupTitle::Slime}));
}

TEST(PopupController, TitlesWithoutAPanelChangeNothing) {
    PopupStack stack;
    // A title without a panel yields a default PopupData instead of failing, so callers can
    // compare against that.
    EXPECT_EQ(stack.controller->GetPopupData(PopupTitle::UserSlime), PopupData{});
    EXPECT_FALSE(stack.controller->SetPopupVisibility(PopupTitle::UserSlime, true));
    // The result tells whether the title has a panel, not whether it is on the stack: Settings was
    // not opened here.
    EXPECT_TRUE(stack.controller->SetPopupVisibility(PopupTitle::Settings, true));
}

}  // namespace
