/*
 * Builds the main scene in code: it creates the game objects, adds their components and joins them
 * through pointers and callbacks. Build runs from sound and canvas through the slime's stage, the
 * screens and the settings to the popups and the flow, because later steps take references to what
 * earlier ones made. A SceneContext carries the world, assets, tuning, UI kit and flow to the
 * builders, which copy the designer's numbers into the components. The catalogue belongs to
 * MainScene and the scene only points at it, so MainScene has to outlive the scene's use of it.
 */
#include "app/scenes/MainScene.h"

#include <array>
#include <memory>

#include "app/data/CatalogueAssets.h"
#include "app/scenes/MainScreen.h"
#include "app/scenes/PickerScreens.h"
#include "app/scenes/PolicyScreen.h"
#include "app/scenes/ScreenFit.h"
#include "app/scenes/SettingsScreen.h"
#include "app/scenes/SlimeStage.h"
#include "app/scenes/ToastPlacement.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/GrainSource.h"
#include "engine/backend/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/catalogue/GameController.h"
#include "game/flow/FlowController.h"
#include "game/flow/KeyboardFocus.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "game/flow/SquishHint.h"
#include "game/flow/ToastMessage.h"
#include "game/progress/LevelCelebration.h"
#include "game/progress/ProgressSystem.h"
#include "game/progress/ProgressSystemActionProvider.h"
#include "game/progress/ProgressView.h"
#include "game/services/AnalyticsController.h"
#include "game/services/FPSDisplay.h"
#include "game/services/NotificationManager.h"
#include "game/services/ScreenShoter.h"
#include "game/settings/AnimatorSwitcher.h"
#include "game/settings/ReducedMotionSetting.h"
#include "game/settings/SoundManager.h"
#include "game/settings/VibrationSetting.h"
#include "game/slime/FingerVoices.h"
#include "game/slime/MaterialsController.h"
#include "game/slime/MeshDeformer.h"
#include "game/slime/SquishHaptics.h"
#include "game/store/StoreScrollView.h"
#include "game/store/UserSlimeKeeper.h"
#include "game/store/UserSlimeScreen.h"

namespace squish {
namespace {

// Creation steps read each other's results: the catalogue must be registered before the kept slimes join it
// and before the appearance switcher
// applies its first slime, the deformer must listen before that slime is applied, and the popup stack opens its
// root before the flow runs its launch sequence. Analytics listens before either, so the screens shown before
// consent are kept and reach the SDK once it is ready.
// The screen fit lays the scene out before anything reads its layout in a frame.
void SetExecutionOrder(engine::World& world) {
    // A lower number runs earlier: ScreenFit at -50 is first of these and PopupController at -5
    // last. UserSlimeKeeper has to stay between GameController at -30 and MaterialsController at
    // -10. FlowController has no number here and relies on coming after -5.
    world.SetExecutionOrder<ScreenFit>(-50);
    world.SetExecutionOrder<AnalyticsController>(-40);
    world.SetExecutionOrder<GameController>(-30);
    world.SetExecutionOrder<UserSlimeKeeper>(-25);
    world.SetExecutionOrder<MeshDeformer>(-20);
    world.SetExecutionOrder<MaterialsController>(-10);
    world.SetExecutionOrder<PopupController>(-5);
}

SoundManager& BuildSoundManager(engine::World& world) {
    engine::GameObject& object = world.CreateGameObject("SoundManager");
    auto& manager = object.AddComponent<SoundManager>();
    // Both sources are children of the manager's object, one for the game's sounds and one for the
    // interface's.
    manager.gameSource =
        &world.CreateGameObject("GameSound", &object.GetTransform()).AddComponent<engine::AudioSource>();
    manager.uiSource =
        &world.CreateGameObject("InterfaceSound", &object.GetTransform()).AddComponent<engine::AudioSource>();
    // Starts the list with the two sources made here. Build adds the slime's squish source and the
    // finger voices through Govern, once the stage that owns them exists.
    manager.governedSources = {manager.uiSource, manager.gameSource};
    return manager;
}

ProgressSystemConfig ToConfig(const ProgressFile& file) {
    std::vector<engine::Keyframe> keys;
    // Keys are taken over in the order of the file; nothing here sorts them by time.
    for (const KeyframeFile& key : file.progressSpeed)
        keys.push_back({key.time, key.value, key.inTangent, key.outTangent});
    ProgressSystemConfig config{file.maxLevel, file.maxTime, engine::AnimationCurve(std::move(keys))};
    // Where the program may be ended without a word, and a save is one small write to the browser's storage,
    // at most a second of squishing is lost.
    if (engine::Backend::MayEndUnannounced()) config.saveInterval = 1.0f;
    return config;
}

ProgressSystem& BuildProgress(SceneContext& scene, const MainScreen& main, SoundManager& sounds,
                              MeshDeformerInput& input) {
    // The view is added to the progress bar's own object, while the system gets an object of its
    // own below. The system's View holds that object rather than the component, which is why
    // BuildLevelCelebration fetches ProgressView from it with GetComponent.
    engine::GameObject& viewObject = main.progressBar->GetGameObject();
    auto& view = viewObject.AddComponent<ProgressView>();
    view.slider = main.progressBar;
    view.levelText = main.levelLabel;
    view.anim = main.levelPop;
    view.paricleSystem = main.celebration;
    view.newLevelSound = scene.assets.Clip("Sounds/level_up_fanfare.wav");
    view.soundManager = &sounds;

    engine::GameObject& object = scene.world.CreateGameObject("ProgressSystem");
    auto& progress = object.AddComponent<ProgressSystem>();
    progress.config = ToConfig(scene.tuning.progress);
    progress.delayBeforeProgressbarAnimationInSeconds = scene.tuning.progress.delayBeforeProgressbarAnimationInSeconds;
    progress.View = &viewObject;
    // Joins the two sides: the provider is given the touch input and the progress system, so
    // neither needs a pointer to the other here.
    auto& provider = object.AddComponent<ProgressSystemActionProvider>();
    provider.InputComponent = &input;
    provider.ProgressSystem = &progress;
    return progress;
}

// Over everything else, touches passing through to the slime: a veil over the whole screen and the words on a
// banner over the controls, which the screen fit sets beside the slime in landscape. The banner is returned for it.
engine::RectTransform& BuildLevelCelebration(SceneContext& scene, ProgressSystem& progress, const SlimeStage& stage,
                                             const ReducedMotionSetting& motion) {
    UiKit& ui = scene.ui;
    engine::Image& overlay = ui.Panel("LevelCelebration", scene.canvas, Placement::Fill(), {0, 0, 0, 0}, "");
    // The veil fills the screen, so as a raycast target it would catch touches meant for the
    // slime. The banner below needs the same setting for its own area.
    overlay.raycastTarget = false;
    auto& celebration = overlay.GetGameObject().AddComponent<LevelCelebration>();
    celebration.overlay = &overlay;
    // A child of the veil, so it goes with the veil when that is hidden or moved. Both start fully
    // transparent, with an alpha of 0, and the two labels start with no text.
    engine::Image& banner = ui.Shape("LevelCelebration banner", overlay.GetTransform(),
                                     Placement::At({0.5f, 0}, {0, 390}, {1000, 420}), {0, 0, 0, 0}, 60);
    banner.raycastTarget = false;
    celebration.banner = &banner;
    celebration.title = &ui.Label("LevelCelebration title", banner.GetTransform(),
                                  Placement::At({0.5f, 0.5f}, {0, 60}, {960, 220}), "", 150, ui.Colors().lightText);
    celebration.subtitle = &ui.Label("LevelCelebration pattern", banner.GetTransform(),
                                     Placement::At({0.5f, 0.5f}, {0, -110}, {960, 100}), "", 64, ui.Colors().lightText);
    celebration.slime = stage.deformer;
    celebration.motion = &motion;
    // Reads progress.View, so BuildProgress must have run before; it is also what makes the
    // celebration known to the progress view.
    progress.View->GetComponent<ProgressView>()->levelCelebration = &celebration;
    return ui.RectOf(banner.GetGameObject());
}

// On the canvas under the popups, so the consent popup hides it until it is answered.
void BuildSquishHint(SceneContext& scene, const SlimeStage& stage, ProgressSystem& progress) {
    UiKit& ui = scene.ui;
    engine::Image& bubble = ui.Shape("SquishHint", scene.canvas, Placement::At({0.5f, 0.5f}, {}, {460, 130}),
                                     ui.Colors().panel, UiKit::Round, 14);
    bubble.raycastTarget = false;
    ui.LocalizedLabel("SquishHint text", bubble.GetTransform(), Placement::Fill(), "UI_SquishMe", 60, ui.Colors().text);
    // The component lives on an object apart from the bubble, so the bubble can be switched off
    // without taking the component with it. Both objects are named "SquishHint", so a search by
    // name could meet either.
    auto& hint = scene.world.CreateGameObject("SquishHint").AddComponent<SquishHint>();
    hint.bubble = &ui.RectOf(bubble.GetGameObject());
    hint.input = stage.input;
    hint.progress = &progress;
    hint.camera = stage.camera;
    // Read once while building; a slime moved later has to be set here again. BuildScreenFit takes
    // its position in the same way.
    hint.slimePosition = stage.renderer->GetTransform().Position();
}

// A pill of the text's colour, opaque so nothing shows through the message; where it sits is ToastPlacement's.
ToastMessage& BuildToast(SceneContext& scene, PopupController& popups, const MainScreen& main,
                         std::initializer_list<const PopupPanel*> carded) {
    UiKit& ui = scene.ui;
    engine::Image& plate = ui.Shape("Toast", scene.canvas, Placement::At({0.5f, 0}, {0, 700}, {860, 110}),
                                    ui.Colors().text, UiKit::Round, 24.0f);
    plate.raycastTarget = false;
    auto& toast = plate.GetGameObject().AddComponent<ToastMessage>();
    toast.textMessage = &ui.Label("Toast text", plate.GetTransform(), Placement::Fill(), "", 44, ui.Colors().lightText);
    // Only the plate is listed here; the label is handed over separately as textMessage.
    toast.fadedGraphics = {&plate};
    auto& placement = plate.GetGameObject().AddComponent<ToastPlacement>();
    placement.toast = &ui.RectOf(plate.GetGameObject());
    placement.popups = &popups;
    // Each card goes in with its popup's title, so the placement can match a card to the popup it
    // belongs to.
    for (const PopupPanel* panel : carded)
        placement.cards.emplace_back(panel->data.popupTitle, &ui.RectOf(panel->card->GetGameObject()));
    // The main screen's controls are the highlighted buttons plus the edit button, which isn't in
    // that list and is added by itself.
    for (engine::GameObject* button : main.highlightedButtons) placement.mainControls.push_back(&ui.RectOf(*button));
    placement.mainControls.push_back(&ui.RectOf(*main.editButton));
    // The toast starts hidden, and is switched off only after both of its components are filled
    // in.
    plate.GetGameObject().SetActive(false);
    return toast;
}

void BuildScreenFit(SceneContext& scene, engine::Canvas& canvas, const SlimeStage& stage, const MainScreen& main,
                    StoreScrollView* carousel, const SettingsScreen& settings,
                    std::initializer_list<const PopupPanel*> centred, const PopupPanel& beside,
                    engine::RectTransform& celebrationBanner) {
    auto& fit = scene.world.CreateGameObject("ScreenFit").AddComponent<ScreenFit>();
    fit.canvas = &canvas;
    fit.camera = stage.camera;
    fit.slimePosition = stage.renderer->GetTransform().Position();
    // The distance is taken along z alone, which holds for a camera that looks along that axis.
    // With the slime at z 0 and the camera at z -10 it is 0 - (-10) = 10.
    fit.cameraDistance = fit.slimePosition.z - stage.camera->GetTransform().Position().z;
    // The mesh's bounds are in its own space, so they are multiplied by the object's scale in the
    // world: a mesh 2 wide at scale 1.5 counts as 3. The mesh must already be on the filter, so
    // the stage has to be built first.
    const engine::Vector3 size = stage.renderer->GetComponent<engine::MeshFilter>()->SharedMesh()->GetBounds().Size();
    const engine::Vector3 scale = stage.renderer->GetTransform().LossyScale();
    fit.slimeSize = {size.x * scale.x, size.y * scale.y};
    fit.controls = main.controls;
    // The settings card alone brings a size and parts for landscape. The centred cards give just
    // their rectangle, and the editor's card and the celebration banner are marked to stand beside
    // the slime.
    fit.cards.push_back({.rect = &scene.ui.RectOf(settings.panel.card->GetGameObject()),
                         .landscapeSize = settings.landscapeSize,
                         .landscapeParts = settings.landscapeParts});
    fit.carousel = carousel;
    fit.carouselCell = PickerScreens::CarouselCell;
    fit.carouselPickScale = PickerScreens::CarouselPickScale;
    for (const PopupPanel* panel : centred)
        fit.cards.push_back({.rect = &scene.ui.RectOf(panel->card->GetGameObject())});
    fit.cards.push_back({.rect = &scene.ui.RectOf(beside.card->GetGameObject()), .besideTheSlime = true});
    fit.cards.push_back({.rect = &celebrationBanner, .besideTheSlime = true});
}

// Last on the canvas, so the ring is drawn over every popup: four thin bars around the focused control.
void BuildKeyboardFocus(SceneContext& scene, const engine::Canvas& canvas, PopupController& popups,
                        StoreScrollView& carousel) {
    UiKit& ui = scene.ui;
    engine::GameObject& ring = ui.Element("FocusRing", scene.canvas, Placement::Fill());
    constexpr float Thickness = 8.0f;
    // In order the top, bottom, left and right edges. Each bar is anchored to both ends of its
    // edge, so a size of 0 along it means the full length, and the pivot on the edge makes its 8
    // units of thickness grow inward. Fitting the ring's rectangle is thus enough to place all
    // four.
    const Placement bars[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, Thickness}},
                              {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, Thickness}},
                              {{0, 0}, {0, 1}, {0, 0.5f}, {}, {Thickness, 0}},
                              {{1, 0}, {1, 1}, {1, 0.5f}, {}, {Thickness, 0}}};
    // The bars lie over the focused control, so as raycast targets they would take touches along
    // its edges.
    for (const Placement& bar : bars)
        ui.Panel("FocusRing bar", ring.GetTransform(), bar, ui.Colors().text, "").raycastTarget = false;
    // Hidden until there is a focus to show.
    ring.SetActive(false);
    auto& focus = scene.world.CreateGameObject("KeyboardFocus").AddComponent<KeyboardFocus>();
    focus.popups = &popups;
    focus.carousel = &carousel;
    focus.ring = &ui.RectOf(ring);
    focus.canvas = &canvas;
}

std::vector<AnimatorSwitcher*> BuildSwitchers(SceneContext& scene, const MainScreen& main) {
    std::vector<AnimatorSwitcher*> switchers;
    for (engine::GameObject* button : main.highlightedButtons) {
        // The switcher works on an Animator, so one is put on the same button before it. The
        // button starts without a controller here; the switcher is given the bobbing one for on
        // and the still one for off.
        button->AddComponent<engine::Animator>();
        auto& switcher = button->AddComponent<AnimatorSwitcher>();
        switcher.controllerForOnState = scene.animations.bobbing;
        switcher.controllerForOffState = scene.animations.still;
        switchers.push_back(&switcher);
    }
    return switchers;
}

}  // namespace

// The designer's catalogue is turned into game assets once and kept as a member, because Build
// passes on its address. Inside the initialisers a name such as assets or tuning means the
// parameter, and tuning is moved from, so code added to the body would see the emptied parameter
// unless it wrote this->tuning.
MainScene::MainScene(AssetLibrary& assets, const CatalogueFile& catalogueFile, MainSceneFile tuning,
                     bool developerTools)
    : assets(assets),
      catalogue(CatalogueAssets::Catalogue(catalogueFile, assets)),
      tuning(std::move(tuning)),
      developerTools(developerTools) {}

void MainScene::Build(engine::World& world) {
    // Set before the first component is created, so that none is added under another order.
    SetExecutionOrder(world);
    world.CreateGameObject("GameController").AddComponent<GameController>().slimes = &catalogue;
    SoundManager& sounds = BuildSoundManager(world);

    engine::GameObject& canvasObject = world.CreateGameObjectWith<engine::RectTransform>("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    auto& eventSystem = canvasObject.AddComponent<engine::EventSystem>();
    // Made early because the context below hands it to the screens' builders. Its own fields are
    // filled only near the end of Build, so a builder may keep a reference to it but can't rely on
    // them yet.
    auto& flow = world.CreateGameObject("FlowController").AddComponent<FlowController>();

    // The kit needs the world, so it is made here rather than in the constructor. It stays in a
    // member, and the context refers to it there.
    ui.emplace(world, assets);
    // Every button shares one turn through the click's variants, so taps in a row never repeat one sound.
    const std::array<engine::AudioClipRef, 3> clicks = {
        assets.Clip("Sounds/click_1.wav"), assets.Clip("Sounds/click_2.wav"), assets.Clip("Sounds/click_3.wav")};
    // The counter is behind a shared pointer, so copies of this callback go on counting together;
    // a plain captured number would restart in each copy. The remainder by 3 gives the clips 0, 1,
    // 2, 0 and so on.
    ui->SetClickFeedback([&sounds, clicks, turn = std::make_shared<std::size_t>(0)] {
        sounds.PlaySingleSound(clicks[(*turn)++ % clicks.size()]);
    });
    SceneContext scene{world, assets, tuning, *ui, animations, canvasObject.GetTransform(), flow};

    SlimeStage stage = SlimeStage::Build(scene, eventSystem);
    // The stage's sources are made after the sound manager's list was set, so they have to be
    // added by hand. A new source on the slime needs the same call to come under the manager.
    sounds.Govern(*stage.squishSource);
    for (engine::GrainSource* voice : stage.fingerVoices->voiceSources) sounds.Govern(*voice);
    MainScreen main = MainScreen::Build(scene);
    ProgressSystem& progress = BuildProgress(scene, main, sounds, *stage.input);
    BuildSquishHint(scene, stage, progress);

    // These components are made before the settings screen because its switches call them. The
    // lambdas capture them through local references, which binds to the components themselves and
    // not to the locals, so the callbacks still work after Build has returned.
    auto& analytics = world.CreateGameObject("AnalyticsController").AddComponent<AnalyticsController>();
    auto& motion = world.CreateGameObject("ReducedMotionSetting").AddComponent<ReducedMotionSetting>();
    motion.celebration = main.celebration;
    auto& vibration = world.CreateGameObject("VibrationSetting").AddComponent<VibrationSetting>();
    vibration.motion = &motion;
    auto& squishHaptics = world.CreateGameObject("SquishHaptics").AddComponent<SquishHaptics>();
    squishHaptics.inputProvider = stage.input;
    squishHaptics.meshDeformer = stage.deformer;
    auto& keeper = world.CreateGameObject("UserSlimeKeeper").AddComponent<UserSlimeKeeper>();
    // This switch is used twice, on the settings screen and on the slime editor. So its showWith
    // adds each animator to a list, where the other switches store a single pointer that a second
    // use would overwrite.
    const SettingsSwitch keepSwitch{
        .operation = "OnKeepSlimesToggleClicked",
        .captionKey = "UI_KeepSlimes",
        .onClick = [&keeper] { keeper.OnKeepSlimesToggleClicked(); },
        .showWith = [&keeper](engine::Animator& animator) { keeper.toggleKeepSlimesAnimators.push_back(&animator); }};
    const SettingsScreen settings = SettingsScreen::Build(
        scene,
        {{.operation = "OnSoundToggleClicked",
          .captionKey = "UI_Sound",
          .onClick = [&sounds] { sounds.OnSoundToggleClicked(); },
          .showWith = [&sounds](engine::Animator& animator) { sounds.toggleSettingsSoundAnimator = &animator; }},
         {.operation = "AnalyticsToggleClicked",
          .captionKey = "UI_Analytics",
          .onClick = [&analytics] { analytics.AnalyticsToggleClicked(); },
          .showWith =
              [&analytics](engine::Animator& animator) { analytics.toggleSettingsAnalyitcsAnimator = &animator; }},
         {.operation = "OnReducedMotionToggleClicked",
          .captionKey = "UI_ReducedMotion",
          .onClick = [&motion] { motion.OnReducedMotionToggleClicked(); },
          .showWith = [&motion](engine::Animator& animator) { motion.toggleAnimator = &animator; }},
         {.operation = "OnVibrationToggleClicked",
          .captionKey = "UI_Vibration",
          .onClick = [&vibration] { vibration.OnVibrationToggleClicked(); },
          .showWith = [&vibration](engine::Animator& animator) { vibration.toggleAnimator = &animator; }},
         keepSwitch});

    // Takes the main screen and the finished catalogue, so it follows both. The pickers come back
    // with the editor, which is then tied to the keeper in both directions: the keeper holds the
    // editor, and the editor tells it when the slimes change.
    const PickerScreens pickers = PickerScreens::Build(scene, main, catalogue, keepSwitch);
    keeper.editor = pickers.editor;
    pickers.editor->onSlimesChanged.Add<&UserSlimeKeeper::SlimesChanged>(&keeper);
    pickers.editor->progress = &progress;
    // The editor leaves the slime in view, so it is squished through the editor's shade.
    stage.input->squishableThrough.push_back(pickers.userSlime.data.popup->GetComponent<engine::Image>());
    const PopupPanel policy = PolicyScreen::Build(scene);
    const PopupPanel rate = RateScreen::Build(scene);
    // Its banner comes back by reference because the screen fit, built next, lays it out as well.
    engine::RectTransform& celebrationBanner = BuildLevelCelebration(scene, progress, stage, motion);
    // Follows the screens since it collects their cards. A new popup with a card has to be added
    // to this list to be laid out with the rest, and to the toast's list below to be known to the
    // toast.
    BuildScreenFit(scene, canvas, stage, main, pickers.carousel, settings, {&pickers.showcase, &policy, &rate},
                   pickers.userSlime, celebrationBanner);

    auto& popups = world.CreateGameObject("PopupController").AddComponent<PopupController>();
    // All six popups are registered, the main panel among them, and that same data is then named
    // as the root.
    popups.popupsData = {settings.panel.data, pickers.showcase.data, policy.data, main.panel.data,
                         rate.data,           pickers.userSlime.data};
    popups.rootPopupData = main.panel.data;
    BuildKeyboardFocus(scene, canvas, popups, *pickers.carousel);

    flow.popupController = &popups;
    flow.privacyPolicyUrl = tuning.privacyPolicyUrl;
    flow.termsAndConditionsUrl = tuning.termsAndConditionsUrl;
    flow.soundManager = &sounds;
    // Five popups pass their cards on; the main panel has none in this list and is covered by its
    // buttons instead.
    flow.toast =
        &BuildToast(scene, popups, main, {&settings.panel, &pickers.showcase, &policy, &rate, &pickers.userSlime});
    flow.analyticsController = &analytics;
    // The highlighted buttons get their animators here, after the main screen has made them.
    flow.animatorSwitchers = BuildSwitchers(scene, main);
    // Has to follow the line above, as it takes over the list that line fills. Flow and reduced
    // motion then work on the same switchers.
    motion.animatorSwitchers = flow.animatorSwitchers;

    world.CreateGameObject("NotificationManager").AddComponent<NotificationManager>();
    // The frame rate display and the screenshot tool are added only when the constructor was told
    // to, so otherwise their object doesn't exist at all.
    if (developerTools) {
        engine::GameObject& tools = world.CreateGameObject("DeveloperTools");
        tools.AddComponent<FPSDisplay>();
        tools.AddComponent<ScreenShoter>();
    }
}

}  // namespace squish
