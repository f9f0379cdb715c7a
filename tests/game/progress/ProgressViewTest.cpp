/*
 * Checks how a ProgressView drives the widgets wired to it: the bar, the level label, the pop
 * animation, the burst and the level-up sound. Each test builds a fresh ViewScene, whose
 * constructor stores the sound flag, loads the scene and runs one frame. The test then calls the
 * view directly, or lets a ProgressSystem feed it, and reads the result back from the widgets.
 * Sound is judged by the samples the mixer renders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/progress/LevelCelebration.h"
#include "game/progress/ProgressSystem.h"
#include "game/progress/ProgressView.h"
#include "game/settings/ReducedMotionSetting.h"
#include "game/settings/SoundManager.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

engine::AnimationClipRef Pop() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "pop";
    clip->curves.push_back({.path = "",
                            .property = engine::AnimatedProperty::LocalScale,
                            .curve = engine::AnimationCurve::Linear(0, 1, 0.5f, 1.2f)});
    return clip;
}

// The view as the main screen has it: bar, label, animation, burst, and the sound manager with its two sources.
struct ViewScene {
    // Declared before the world, so it is built first and destroyed last: the world starts up and
    // shuts down while the scoped preferences are still in place.
    squish::testing::ScopedPreferences preferences;
    squish::testing::TestWorld test;
    ProgressView* view = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* label = nullptr;
    engine::Animation* animation = nullptr;
    engine::ParticleSystem* burst = nullptr;

    explicit ViewScene(bool soundEnabled = true) {
        // Stored before the load, so the sound manager finds the wanted value from its first frame
        // on.
        GameDataRepository<GameDataKeys>::SaveBool(GameDataKeys::IsSoundEnabled, soundEnabled);
        // The same rate and channel count as the clip made below, so its samples need no
        // conversion: 100 rendered frames are 0.1 s of sound.
        test.World().Get<engine::AudioMixer>().SetOutputFormat(1000, 1);
        test.Load([this](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            auto& sounds = world.CreateGameObject("sounds");
            auto& manager = sounds.AddComponent<SoundManager>();
            manager.gameSource = &sounds.AddComponent<engine::AudioSource>();
            manager.uiSource = &sounds.AddComponent<engine::AudioSource>();
            // Both sources are listed here as well as in their own fields, so the mute setting can
            // reach whichever one plays.
            manager.governedSources = {manager.uiSource, manager.gameSource};

            auto& viewObject = uitest::Box(world, "progressView", canvas, {0, 1700, 1080, 100});
            view = &viewObject.AddComponent<ProgressView>();
            slider = &uitest::Box(world, "bar", canvas, {40, 1700, 1000, 40}).AddComponent<engine::Slider>();
            label = &uitest::Box(world, "level", canvas, {40, 1750, 200, 60}).AddComponent<engine::Text>();
            animation = &viewObject.AddComponent<engine::Animation>();
            animation->clip = Pop();
            // With automatic play off, IsPlaying() can only become true through the view.
            animation->playAutomatically = false;
            burst = &uitest::Box(world, "burst", canvas, {540, 1700, 0, 0}).AddComponent<engine::ParticleSystem>();
            view->slider = slider;
            view->levelText = label;
            view->anim = animation;
            view->paricleSystem = burst;
            view->soundManager = &manager;
            // 500 samples at 1000 a second last half a second, longer than the 100 frames the
            // sound test renders, so the clip can't run out while it is measured.
            view->newLevelSound = engine::AudioClip::Create("levelUp", 1000, 1, std::vector<float>(500, 0.5f));
        });
        // The first frame lets the components start before a test calls them.
        test.Step();
    }

    // Renders the given number of frames and returns the largest absolute sample, so 0 means
    // silence and negative peaks count too.
    float LoudestSample(int frames) {
        auto& mixer = test.World().Get<engine::AudioMixer>();
        mixer.PublishChanges();  // what was played outside a frame, as a frame's end would
        // One float for each channel of each frame: 100 frames in mono need 100.
        std::vector<float> out(static_cast<std::size_t>(frames * mixer.OutputChannels()));
        mixer.Render(out.data(), frames);
        float loudest = 0.0f;
        for (float sample : out) loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    }
};

TEST(ProgressView, BarIsClampedAndLabelIsTheBareNumber) {
    ViewScene scene;
    // One value below the range, one inside it and one above: -0.5 ends at 0 and 1.5 at 1, while
    // 0.25 passes unchanged.
    const std::pair<float, float> fills[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}};
    for (const auto& [progress, fill] : fills) {
        scene.view->SetProgress(progress);
        EXPECT_FLOAT_EQ(scene.slider->Value(), fill) << progress;
    }
    // Unlike the bar, the level has no lower limit: -1 is shown as it is.
    const std::pair<int, const char*> labels[] = {{0, "0"}, {12, "12"}, {-1, "-1"}};
    for (const auto& [level, text] : labels) {
        scene.view->SetLevel(level);
        EXPECT_EQ(scene.label->GetText(), text);
    }
}

TEST(ProgressView, ASecondCelebrationRestartsTheBurst) {
    ViewScene scene;
    scene.view->Play(ProgressSystemEffect::NewLevelAchieved);
    EXPECT_TRUE(scene.animation->IsPlaying());
    // Six frames give the burst time to emit and move its clock on. The two assertions below make
    // sure there is something to restart.
    scene.test.Step(6);
    const std::size_t firstBurst = scene.burst->Particles().size();
    ASSERT_GT(firstBurst, 0u);
    ASSERT_GT(scene.burst->Time(), 0.0f);

    scene.view->Play(ProgressSystemEffect::NewLevelAchieved);
    // Read before the next step, since a frame would move the clock on from zero.
    EXPECT_EQ(scene.burst->Time(), 0.0f);
    EXPECT_TRUE(scene.burst->IsPlaying());
    scene.test.Step();
    EXPECT_GT(scene.burst->Particles().size(), firstBurst) << "a fresh burst joins the one still flying";
}

TEST(ProgressView, TheBadgeHoldsStillInTheCalmCelebration) {
    ViewScene scene;
    engine::GameObject& settings = scene.test.World().CreateGameObject("calm");
    auto& motion = settings.AddComponent<ReducedMotionSetting>();
    // The scoped preferences hold no stored choice and the setting is off by default, so a single
    // click turns it on.
    motion.OnReducedMotionToggleClicked();
    auto& celebration = settings.AddComponent<LevelCelebration>();
    // The view reaches the setting only through the celebration, so both links are needed for the
    // calm variant. ViewScene leaves levelCelebration unset for the other tests.
    celebration.motion = &motion;
    scene.view->levelCelebration = &celebration;
    scene.view->Play(ProgressSystemEffect::NewLevelAchieved);
    EXPECT_FALSE(scene.animation->IsPlaying());
    EXPECT_TRUE(celebration.IsShowing()) << "the words still come";
}

TEST(ProgressView, TheCelebrationSoundIsAOneShotOnTheInterfaceSourceSilentWhenMuted) {
    // The scene is rebuilt for each value because the flag has to be in the store before the load.
    for (bool soundEnabled : {true, false}) {
        ViewScene scene(soundEnabled);
        scene.view->Play(ProgressSystemEffect::NewLevelAchieved);
        // Exact comparison works because the clip is a constant 0.5, which a float holds exactly.
        // No frame runs between Play and the rendering.
        EXPECT_EQ(scene.LoudestSample(100), soundEnabled ? 0.5f : 0.0f) << soundEnabled;
    }
}

TEST(ProgressView, ShowsTheProgressSystemsLevelAndHeldBar) {
    ViewScene scene;
    ProgressSystem* system = nullptr;
    // Saved before the ProgressSystem is created, so it starts from these values instead of from
    // zero.
    GameDataRepository<ProgressSystemValues>::SaveInt(ProgressSystemValues::CurrentLevel, 2);
    GameDataRepository<ProgressSystemValues>::SaveFloat(ProgressSystemValues::CurrentProgress, 20.0f);
    engine::GameObject& viewObject = scene.view->GetGameObject();
    system = &scene.test.World().CreateGameObject("progress").AddComponent<ProgressSystem>();
    // 64 s over 8 levels on a straight curve makes 8 s a level: 20 s is 2.5 levels, so the label
    // shows 2 and the bar 0.5.
    system->config = {.maxLevel = 8, .maxTime = 64, .progressSpeed = engine::AnimationCurve::Linear(0, 0, 1, 1)};
    system->View = &viewObject;
    scene.test.Step();
    EXPECT_EQ(scene.label->GetText(), "2");
    EXPECT_FLOAT_EQ(scene.slider->Value(), 0.5f);

    system->OnAction(6.0f);  // 26 s: level 3 and a quarter
    EXPECT_EQ(scene.label->GetText(), "3");
    EXPECT_FLOAT_EQ(scene.slider->Value(), 0.5f) << "held";
    // The label changed at once but the bar kept its old 0.5. After a little over a second the
    // hold has ended and the bar shows the 0.25 left over from 26 / 8 = 3.25.
    scene.test.StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(scene.slider->Value(), 0.25f);
}

}  // namespace
