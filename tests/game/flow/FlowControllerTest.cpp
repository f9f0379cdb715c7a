/*
 * Launches a small shell of the main scene and checks what its flow announces, in which order, and
 * which popups are open afterwards. A test prepares the stored preferences, builds a Launch, then
 * drives the flow by its methods or by raised events. The answers come back through static event
 * channels into the Launch, which writes screens and consent into one log, so their order can be
 * compared. The preferences are declared before the Launch, because launching already reads and
 * writes them. A first launch opens the consent popup, so tests that need a bare root accept the
 * policy first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/EngineError.h"
#include "engine/services/Application.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/FlowController.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "game/flow/ToastMessage.h"
#include "game/services/AnalyticsController.h"
#include "game/settings/AnimatorSwitcher.h"
#include "game/settings/SoundManager.h"
#include "game/store/UserSlimeScreen.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using GameData = GameDataRepository<GameDataKeys>;
using ScreenChannel = GameEventsSystem<FlowControllerEvent, std::string>;
using ConsentChannel = GameEventsSystem<FlowControllerEvent, bool>;
using Log = std::vector<std::string>;

// The sound and the analytics switch are both read and set through this one parameter, despite its
// name. Each has its own animator, so the two values stay apart.
constexpr const char* toggleParameter = "isSoundEnabled";

// One launch of the main scene's shell: the popup stack (started first), a panel per title, the toast, the
// two settings switches and the flow. What the flow announces goes into one log, in order; each screen
// notes whether consent was stored by then.
class Launch {
public:
    using Extra = std::function<void(engine::World&, Launch&)>;

    // Subscribes before the scene is loaded, since a later subscription would miss the screens
    // announced at launch. The extra callback runs at the end of the load, when the popups and the
    // flow already exist, so it can add to them before the first frame.
    explicit Launch(bool withAnalytics = false, const Extra& extra = {}) {
        ScreenChannel::Instance().Subscribe<&Launch::OnScreen>(FlowControllerEvent::ChangedScreen, this);
        ConsentChannel::Instance().Subscribe<&Launch::OnConsent>(FlowControllerEvent::PolicyCheckPassed, this);
        GameEventsSystem<PopupControllerEvent, PopupData>::Instance().Subscribe<&Launch::OnBack>(
            PopupControllerEvent::OnBack, this);
        // The flow may open a popup as soon as it starts, and that needs a stack which already
        // holds its root.
        test.World().SetExecutionOrder<PopupController>(-100);
        // Capturing extra by reference works because Load runs this callback before it returns.
        test.Load([this, withAnalytics, &extra](engine::World& world) {
            popups = &world.CreateGameObject("popups").AddComponent<PopupController>();
            // Panels are looked up by title later, so a test can ask only about the titles listed
            // here.
            for (PopupTitle title : {PopupTitle::Slime, PopupTitle::Settings, PopupTitle::SlimesShowcase,
                                     PopupTitle::Policy, PopupTitle::Rate, PopupTitle::UserSlime}) {
                engine::GameObject& panel = world.CreateGameObject(std::string(engine::EnumName(title)));
                // Hidden at first, so that an active panel is one the controller has shown.
                panel.SetActive(false);
                popups->popupsData.push_back({title, &panel.AddComponent<Popup>()});
            }
            // Slime is first in the list above, which makes it the root that stays beneath the
            // other popups.
            popups->rootPopupData = popups->popupsData.front();

            engine::GameObject& toastObject = world.CreateGameObject("toast");
            toast = &toastObject.AddComponent<ToastMessage>();
            toast->textMessage = &toastObject.AddComponent<engine::Text>();
            toastObject.SetActive(false);

            engine::GameObject& sound = world.CreateGameObject("sound");
            soundToggle = &sound.AddComponent<engine::Animator>();
            sound.AddComponent<SoundManager>().toggleSettingsSoundAnimator = soundToggle;

            engine::GameObject& layout = world.CreateGameObject("layout");
            layout.AddComponent<engine::Animator>();
            // The switcher works on the Animator of its own object, hence the one added just
            // before it.
            switcher = &layout.AddComponent<AnimatorSwitcher>();
            switcher->controllerForOffState = std::make_shared<engine::AnimatorController>();

            flow = &world.CreateGameObject("flow").AddComponent<FlowController>();
            flow->popupController = popups;
            flow->toast = toast;
            flow->soundManager = sound.GetComponent<SoundManager>();
            flow->animatorSwitchers = {switcher};
            flow->privacyPolicyUrl = "https://example.org/privacy";
            // Without this the flow's analyticsController stays unset, which the test of a missing
            // reference relies on.
            if (withAnalytics) {
                engine::GameObject& analytics = world.CreateGameObject("analytics");
                analyticsToggle = &analytics.AddComponent<engine::Animator>();
                flow->analyticsController = &analytics.AddComponent<AnalyticsController>();
                flow->analyticsController->toggleSettingsAnalyitcsAnimator = analyticsToggle;
            }
            if (extra) extra(world, *this);
        });
        // One frame lets the components start, so the launch's announcements are in the log by the
        // time the constructor returns.
        test.Step();
    }
    // The channels outlive the Launch and hold its address, so each subscription is undone with
    // the same method, event and object. This body runs before the members are destroyed, so no
    // late announcement can reach a log that is gone.
    ~Launch() {
        ScreenChannel::Instance().UnSubscribe<&Launch::OnScreen>(FlowControllerEvent::ChangedScreen, this);
        ConsentChannel::Instance().UnSubscribe<&Launch::OnConsent>(FlowControllerEvent::PolicyCheckPassed, this);
        GameEventsSystem<PopupControllerEvent, PopupData>::Instance().UnSubscribe<&Launch::OnBack>(
            PopupControllerEvent::OnBack, this);
    }

    // Lists the open popups from the top down, with the root last: consent over the main screen
    // gives Policy, Slime.
    std::vector<PopupTitle> Stack() const {
        std::vector<PopupTitle> titles;
        for (const PopupData& entry : popups->ActivePopups()) titles.push_back(entry.popupTitle);
        return titles;
    }
    // Reads the panel's own active flag, which can differ from the stack: beneath the rate popup,
    // Slime is still in the stack but not shown.
    bool Shown(PopupTitle title) const { return popups->GetPopupData(title).popup->GetGameObject().ActiveSelf(); }

    // Declared first and so destroyed last. The pointers below lead into its world and own
    // nothing.
    squish::testing::TestWorld test;
    PopupController* popups = nullptr;
    FlowController* flow = nullptr;
    ToastMessage* toast = nullptr;
    AnimatorSwitcher* switcher = nullptr;
    engine::Animator* soundToggle = nullptr;
    // Null unless the Launch was built with analytics.
    engine::Animator* analyticsToggle = nullptr;
    Log log;
    // Optional hook that runs while the screen is being announced, after its log line is written,
    // so a test can look at the state at that moment.
    std::function<void(const std::string&)> onScreen;
    std::function<void(const PopupData&)> onBack;

private:
    void OnScreen(const std::string& screen) {
        // Both flags have to be stored as true, and a missing one counts as false. Switching
        // analytics off is therefore enough to lose the suffix.
        const bool consent = GameData::GetBool(GameDataKeys::IsAcceptedPolicy, false) &&
                             GameData::GetBool(GameDataKeys::IsAnalyticsEnabled, false);
        log.push_back("screen " + screen + (consent ? " (consent stored)" : ""));
        if (onScreen) onScreen(screen);
    }
    void OnConsent(const bool& passed) { log.push_back(passed ? "policy check passed" : "policy check failed"); }
    // Closing a popup writes no log line here; a test that cares sets the hook.
    void OnBack(const PopupData& data) {
        if (onBack) onBack(data);
    }
};

using Titles = std::vector<PopupTitle>;

TEST(FlowController, LaunchesShowConsentUntilGivenThenTheRatePopupOnceThenNothing) {
    squish::testing::ScopedPreferences prefs;
    // The rows share one store, so their order matters and each starts from what the earlier ones
    // saved. The second changes nothing and meets consent again, since opening that popup stores
    // no consent. The fourth changes nothing either, but the third has already used up the rate
    // popup.
    const struct {
        const char* name;
        std::function<void()> before;
        Log log;
        Titles stack;
    } launches[] = {
        {"first launch", [] {}, {"screen Slime", "screen Policy"}, {PopupTitle::Policy, PopupTitle::Slime}},
        {"left while the consent popup was open",
         [] {},
         {"screen Slime", "screen Policy"},
         {PopupTitle::Policy, PopupTitle::Slime}},
        {"consent given before this launch",
         [] {
             GameData::SaveBool(GameDataKeys::IsAcceptedPolicy, true);
             GameData::SaveBool(GameDataKeys::IsAnalyticsEnabled, true);
         },
         {"screen Slime (consent stored)", "policy check passed", "screen Rate (consent stored)"},
         {PopupTitle::Rate, PopupTitle::Slime}},
        {"rate popup already shown",
         [] {},
         {"screen Slime (consent stored)", "policy check passed"},
         {PopupTitle::Slime}},
        {"analytics switched off in the settings",
         [] { GameData::SaveBool(GameDataKeys::IsAnalyticsEnabled, false); },
         {"screen Slime", "screen Policy"},
         {PopupTitle::Policy, PopupTitle::Slime}},
    };
    for (const auto& launch : launches) {
        SCOPED_TRACE(launch.name);
        launch.before();
        // Comes after the row's saves and before the launch, so the scene starts on a reopened
        // store, as a new run would.
        prefs.Reopen();
        // Lives for one row, so its subscriptions are gone before the next launch adds its own.
        Launch scene;
        EXPECT_EQ(scene.log, launch.log);
        EXPECT_EQ(scene.Stack(), launch.stack);
        // The consent popup leaves the root in view; the rate popup covers it.
        EXPECT_EQ(scene.Shown(PopupTitle::Slime), launch.stack.front() != PopupTitle::Rate);
        // The fallback is true, so reading false proves that a value was stored.
        EXPECT_FALSE(GameData::GetBool(GameDataKeys::IsFirstLaunch, true));
        EXPECT_EQ(scene.test.Log().Count("switched False"), 1);
        EXPECT_EQ(scene.switcher->GetComponent<engine::Animator>()->Controller(),
                  scene.switcher->controllerForOffState);
    }
    // The fallback is false, so this was stored, by the third launch, and survived the two after
    // it.
    EXPECT_TRUE(GameData::GetBool(GameDataKeys::IsRatePopupShown, false));
}

// Closing the popup announces Slime again, and the suffix on that line proves that both flags were
// stored by then. The passed check comes second, so its listeners find the consent stored and the
// popup gone.
TEST(FlowController, ConsentIsStoredBeforeThePopupClosesAndAnnouncedAfter) {
    squish::testing::ScopedPreferences prefs;
    Launch scene;
    // Drops the two lines of the launch itself, leaving just what accepting causes.
    scene.log.clear();
    scene.flow->OnAcceptedPolicy();
    EXPECT_EQ(scene.log, (Log{"screen Slime (consent stored)", "policy check passed"}));
    EXPECT_EQ(scene.Stack(), (Titles{PopupTitle::Slime}));
}

TEST(FlowController, ScreensAreAnnouncedByTheirTitleAsTheyOpenAndAsTheRootComesBack) {
    squish::testing::ScopedPreferences prefs;
    Launch scene;
    // Takes the consent popup off the stack; otherwise closing a screen would not lead back to
    // Slime.
    scene.flow->OnAcceptedPolicy();
    scene.log.clear();
    scene.flow->ShowAllSlimesScreen();
    scene.flow->HideAllSlimesScreen();
    scene.flow->ShowRatePopup();
    scene.flow->Close();
    // Five calls give four lines, because this one finds nothing above the root and so announces
    // nothing.
    scene.flow->Close();  // the root stays
    EXPECT_EQ(scene.log, (Log{"screen SlimesShowcase (consent stored)", "screen Slime (consent stored)",
                              "screen Rate (consent stored)", "screen Slime (consent stored)"}));
}

// The store says sound off and analytics on, while the switches are set to the opposite. The hook
// still sees the stale pair as Settings is announced, which gives "Settings sound on"; once
// ShowSettings returns, both switches match the store.
TEST(FlowController, SettingsOpenBeforeBothSwitchesShowTheStoredValuesAndCloseAlone) {
    squish::testing::ScopedPreferences prefs;
    GameData::SaveBool(GameDataKeys::IsSoundEnabled, false);
    Launch scene(true);
    // Stored after the launch, so that no dependency check of the SDK starts.
    GameData::SaveBool(GameDataKeys::IsAnalyticsEnabled, true);
    // Puts a popup under Settings, on top of the consent popup that is still open, so that closing
    // Settings has something to leave alone.
    scene.flow->ShowAllSlimesScreen();
    // Stale values on both switches, to see when they are refreshed.
    scene.soundToggle->SetBool(toggleParameter, true);
    scene.analyticsToggle->SetBool(toggleParameter, false);
    Log seenAtOpen;
    scene.onScreen = [&](const std::string& screen) {
        seenAtOpen.push_back(screen + std::string(scene.soundToggle->GetBool(toggleParameter) ? " sound on" : "") +
                             (scene.analyticsToggle->GetBool(toggleParameter) ? " analytics on" : ""));
    };
    scene.flow->ShowSettings(true);
    // Compared right after opening, since a later announcement would add to the list.
    EXPECT_EQ(seenAtOpen, (Log{"Settings sound on"}));
    EXPECT_FALSE(scene.soundToggle->GetBool(toggleParameter));
    EXPECT_TRUE(scene.analyticsToggle->GetBool(toggleParameter));

    // Takes away the top entry and keeps the order of the three below it.
    scene.flow->ShowSettings(false);
    EXPECT_EQ(scene.Stack(), (Titles{PopupTitle::SlimesShowcase, PopupTitle::Policy, PopupTitle::Slime}));
}

TEST(FlowController, TheRateLinkIsHandedOverBeforeEveryPopupAboveTheRootCloses) {
    squish::testing::ScopedPreferences prefs;
    Launch scene;
    scene.flow->OnAcceptedPolicy();
    scene.flow->ShowAllSlimesScreen();
    scene.flow->ShowRatePopup();
    // Held by reference so that the hook sees the list grow; a copy would stay empty.
    const auto& opened = scene.test.World().Get<engine::Application>().OpenedUrls();
    std::vector<std::size_t> urlsAtEachClose;
    scene.onBack = [&](const PopupData&) { urlsAtEachClose.push_back(opened.size()); };
    scene.flow->OpenRateLink();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=" + engine::Application::Identifier()}));
    // Rate and SlimesShowcase close, and each finds one address already handed over. Closing first
    // would have given zeros.
    EXPECT_EQ(urlsAtEachClose, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(scene.Stack(), (Titles{PopupTitle::Slime}));

    // The rate link is at index 0, so the privacy page given in the Launch lands at 1 and the
    // other address, passed on unchanged, at 2.
    scene.flow->ShowPrivacyPolicyPage();
    scene.flow->OpenUrl("https://example.org/other");
    EXPECT_EQ(opened.back(), "https://example.org/other");
    EXPECT_EQ(opened[1], "https://example.org/privacy");
}

TEST(FlowController, ToastRequestsAndACompletedRateReachTheirTargets) {
    squish::testing::ScopedPreferences prefs;
    Launch scene;
    // Raised on the channel instead of calling the flow, so this covers the flow's subscription as
    // well as the toast.
    ScreenChannel::Instance().Raise(FlowControllerEvent::ShowToast, "Saved!");
    EXPECT_TRUE(scene.toast->GetGameObject().ActiveSelf());
    EXPECT_EQ(scene.toast->textMessage->GetText(), "Saved!");

    scene.flow->OnAcceptedPolicy();
    scene.flow->ShowAllSlimesScreen();
    // The rate popup isn't open here: the event closes what lies above the root, in this case the
    // showcase.
    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::RateComplited, "");
    EXPECT_EQ(scene.Stack(), (Titles{PopupTitle::Slime}));
}

TEST(FlowController, TheUserSlimeScreenIsSetUpOnceItsPopupIsOpen) {
    squish::testing::ScopedPreferences prefs;
    // Declared before the scene, whose GameController keeps a pointer to it, so it outlives the
    // scene.
    SlimesData catalogue;
    UserSlimeScreen* editor = nullptr;
    Launch scene(false, [&](engine::World& world, Launch& launch) {
        world.CreateGameObject("game").AddComponent<GameController>().slimes = &catalogue;
        // The editor sits on the panel of its own popup, so it is opening the popup that makes its
        // object active.
        engine::GameObject& panel = launch.popups->GetPopupData(PopupTitle::UserSlime).popup->GetGameObject();
        editor = &panel.AddComponent<UserSlimeScreen>();
        // Goes through the addresses of the four fields, so that each gets a slider of its own.
        for (engine::Slider** slider : {&editor->forceSettingSlider, &editor->springForceSettingSlider,
                                        &editor->dampingSettingSlider, &editor->bumpinessSettingSlider})
            *slider = &world.CreateGameObjectWith<engine::RectTransform>("slider").AddComponent<engine::Slider>();
    });
    // Notes which popup is on top whenever an item is selected. A selection made before the popup
    // opened would record Policy, which is on top after this first launch.
    struct {
        Launch* scene;
        std::vector<PopupTitle> topAtSelection;
        void OnSelected(const std::string&) { topAtSelection.push_back(scene->Stack().front()); }
    } watcher{&scene, {}};
    auto& selections = GameEventsSystem<StoreEvent, std::string>::Instance();
    selections.Subscribe<&decltype(watcher)::OnSelected>(StoreEvent::ItemHasBeenSelected, &watcher);
    scene.flow->ShowUserSlimeScreen();
    // The channel holds the watcher's address, and the watcher is destroyed before the scene, so
    // it has to be taken off by hand.
    selections.UnSubscribe<&decltype(watcher)::OnSelected>(StoreEvent::ItemHasBeenSelected, &watcher);
    EXPECT_EQ(watcher.topAtSelection, (Titles{PopupTitle::UserSlime}));
    // The test put no slime into the catalogue, so this one was added by opening the screen, and
    // the editor is working on it.
    EXPECT_EQ(catalogue.slimes.size(), 1u);
    EXPECT_EQ(editor->currentSlimeData, catalogue.slimes.front());
}

TEST(FlowController, AMissingReferenceIsReportedAndNothingCrashes) {
    squish::testing::ScopedPreferences prefs;
    Launch scene;
    scene.flow->OnAcceptedPolicy();
    scene.test.Log().Clear();
    // Guarded so that the error ends in the log and the test can go on. Settings is on top
    // afterwards because the popup opens before the switches are refreshed, and it is the refresh
    // that misses its controller.
    engine::RunGuarded([&] { scene.flow->ShowSettings(true); });
    EXPECT_TRUE(scene.test.Log().Contains("FlowController: analyticsController is not set."));
    EXPECT_EQ(scene.Stack().front(), PopupTitle::Settings);
}

}  // namespace
