#include "app/scenes/MainScreen.h"

#include "engine/ui/Animation.h"
#include "engine/ui/ParticleSystem.h"
#include "game/flow/FlowController.h"
#include "game/store/UserSlimeEditButton.h"

namespace squish {
namespace {

// The top bar: the badge at the left edge, the gear at the right, and the bar stretching between them.
constexpr float TopBarY = -150.0f;
// Measured from the left edge of the column; the gear's value is negative because it is measured
// from the right edge.
constexpr float BadgeX = 125.0f;
constexpr float GearX = -110.0f;
// Room kept free on the two sides of the bar, both given as positive distances from their own
// edge.
constexpr float BarLeft = 250.0f;
constexpr float BarRight = 220.0f;

void BuildProgress(SceneContext& scene, engine::Transform& screen, MainScreen& main) {
    UiKit& ui = scene.ui;
    engine::Image& badge = ui.Shape("LevelBadge", screen, Placement::At({0, 1}, {BadgeX, TopBarY}, {170, 170}),
                                    ui.Colors().primary, UiKit::Round, 10);
    // A decoration: touches on it go on to whatever lies below.
    badge.raycastTarget = false;
    main.levelLabel = &ui.Label("LevelLabel", badge.GetTransform(), Placement::Fill(), "1", 80, ui.Colors().lightText);
    auto& pop = badge.GetGameObject().AddComponent<engine::Animation>();
    pop.clip = scene.animations.levelPop;
    // The pop waits for whoever holds levelPop to start it, otherwise it would play as soon as the
    // screen appears.
    pop.playAutomatically = false;
    main.levelPop = &pop;

    // Anchored to both top corners, so the size is relative to the column's width. On a column
    // 1080 wide the bar is 1080 - 470 = 610 wide with its centre moved 15 to the right, at 555,
    // which puts its ends at 250 and 860: exactly BarLeft from the left and BarRight from the
    // right.
    const Placement between{
        {0, 1}, {1, 1}, {0.5f, 0.5f}, {(BarLeft - BarRight) * 0.5f, TopBarY}, {-(BarLeft + BarRight), 56}};
    engine::Slider& bar = ui.Slider("ProgressBar", screen, between, 0, 1);
    bar.SetInteractable(false);
    // A bar shows progress: it has a fill, but no knob to drag.
    bar.handleRect->GetGameObject().SetActive(false);
    // Cleared after hiding, since hiding goes through this pointer.
    bar.handleRect = nullptr;
    main.progressBar = &bar;

    // A child of the badge, so the burst follows it when the screen is laid out anew.
    auto& burst = ui.Element("LevelCelebration", badge.GetTransform(), Placement::At({0.5f, 0.5f}, {}, {10, 10}))
                      .AddComponent<engine::ParticleSystem>();
    burst.burstCount = 40;
    burst.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    // Alpha runs down to 0, so particles fade out rather than vanish at once.
    burst.endColor = {1.0f, 0.4f, 0.7f, 0.0f};
    main.celebration = &burst;
}

}  // namespace

MainScreen MainScreen::Build(SceneContext& scene) {
    UiKit& ui = scene.ui;
    FlowController& flow = scene.flow;
    MainScreen main;
    main.panel = PopupPanel::CreateRoot(ui, scene.animations, scene.canvas, PopupTitle::Slime);
    // The controls share one column, which the screen fit lays over the whole screen or beside the slime.
    main.controls = &ui.RectOf(ui.Element("Controls", *main.panel.card, Placement::Fill()));
    engine::Transform& screen = *main.controls;
    BuildProgress(scene, screen, main);
    engine::Button& settings =
        ui.Button("ShowSettings:true", screen, Placement::At({1, 1}, {GearX, TopBarY}, {150, 150}), "",
                  ui.Colors().secondary, [&flow] { flow.ShowSettings(true); });
    ui.Label("SettingsIcon", settings.GetTransform(), Placement::Fill(), "\u2699", 96, ui.Colors().lightText);

    main.highlightedButtons.push_back(&ui.Button("ShowAllSlimesScreen", screen,
                                                 Placement::At({0.5f, 0}, {-235, 480}, {420, 120}), "UI_AllSlimes",
                                                 ui.Colors().secondary, [&flow] { flow.ShowAllSlimesScreen(); })
                                           .GetGameObject());
    main.highlightedButtons.push_back(&ui.Button("ShowUserSlimeScreen", screen,
                                                 Placement::At({0.5f, 0}, {235, 480}, {420, 120}), "UI_MakeSlime",
                                                 ui.Colors().primary, [&flow] { flow.ShowUserSlimeScreen(); })
                                           .GetGameObject());
    // Over the two, where the eye goes from the slime to the controls; shown only while a made slime is picked.
    engine::Button& edit = ui.Button("EditUserSlime", screen, Placement::At({0.5f, 0}, {0, 625}, {380, 110}),
                                     "UI_EditUserSlime", ui.Colors().primary, [&flow] { flow.EditUserSlime(); });
    screen.GetGameObject().AddComponent<UserSlimeEditButton>().button = &edit.GetGameObject();
    main.editButton = &edit.GetGameObject();
    main.carouselArea =
        &ui.Element("CarouselArea", screen, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 340}}).GetTransform();
    return main;
}

}  // namespace squish
