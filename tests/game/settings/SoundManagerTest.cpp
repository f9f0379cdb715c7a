/*
 * Checks how a sound switch mutes a set of audio sources, what it stores in the preferences and
 * what it shows on the toggle's animator. Each test builds its own scene, and a value that should
 * count as stored from an earlier launch must go into the preferences before Load. Taps are direct
 * calls to the manager, and the results are read from the mute flags, the store and the animator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/GrainSource.h"
#include "engine/ui/Animator.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/settings/SoundManager.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using Data = GameDataRepository<GameDataKeys>;

// The sound manager with its two sources, a toggle's animator, and a squish source of its own elsewhere.
struct SoundScene {
    // Declared before the world, so it is constructed first and destroyed last: the world lives
    // wholly inside the scoped preferences.
    squish::testing::ScopedPreferences preferences;
    squish::testing::TestWorld test;
    SoundManager* manager = nullptr;
    engine::AudioSource* game = nullptr;
    engine::AudioSource* ui = nullptr;
    engine::AudioSource* squish = nullptr;
    engine::GrainSource* voice = nullptr;
    engine::Animator* toggle = nullptr;

    // Two sources reach the manager through governedSources and the voice through Govern, so Muted
    // and Unmuted cover both ways in. The squish source is given to neither.
    void Load() {
        test.Load([this](engine::World& world) {
            auto& object = world.CreateGameObject("soundManager");
            game = &object.AddComponent<engine::AudioSource>();
            ui = &object.AddComponent<engine::AudioSource>();
            toggle = &world.CreateGameObject("soundToggle").AddComponent<engine::Animator>();
            manager = &object.AddComponent<SoundManager>();
            manager->gameSource = game;
            manager->uiSource = ui;
            manager->toggleSettingsSoundAnimator = toggle;
            manager->governedSources = {ui, game};
            voice = &world.CreateGameObject("fingerVoice").AddComponent<engine::GrainSource>();
            manager->Govern(*voice);
            squish = &world.CreateGameObject("slime").AddComponent<engine::AudioSource>();
        });
        const auto clip = engine::AudioClip::Create("hum", 1000, 1, std::vector<float>(1000, 0.5f));
        for (engine::AudioSource* source : {game, ui, squish}) {
            source->SetClip(clip);
            // Looping keeps a source from running out of clip, so IsPlaying tells of the muting
            // and not of the clip's end.
            source->SetLoop(true);
            source->Play();
        }
        test.Step();
    }
    // Not the opposite of Unmuted: if the three sources disagree, both return false.
    bool Muted() const { return game->Mute() && ui->Mute() && voice->Mute(); }
    bool Unmuted() const { return !game->Mute() && !ui->Mute() && !voice->Mute(); }
};

TEST(SoundManager, FirstLaunchIsOnAndStoresNothing) {
    SoundScene scene;
    scene.Load();
    EXPECT_TRUE(scene.manager->IsSoundEnabled());
    EXPECT_TRUE(scene.Unmuted());
    EXPECT_FALSE(scene.preferences.Store().HasKey("IsSoundEnabled"));
}

TEST(SoundManager, OnlyAStoredOneReadsAsOn) {
    // 7 is the telling case: it is not zero, yet must read as off, so the value is compared with
    // 1. Each value needs a new scene because it is stored before Load.
    for (int stored : {1, 0, 7}) {
        SoundScene scene;
        scene.preferences.Store().SetInt("IsSoundEnabled", stored);
        scene.Load();
        EXPECT_EQ(scene.manager->IsSoundEnabled(), stored == 1) << stored;
        EXPECT_EQ(scene.Muted(), stored != 1) << stored;
    }
}

TEST(SoundManager, TwoTapsRestoreTheFirstStateAndStoreIt) {
    SoundScene scene;
    scene.Load();
    scene.manager->OnSoundToggleClicked();
    EXPECT_TRUE(scene.Muted());
    EXPECT_FALSE(scene.toggle->GetBool("isSoundEnabled"));
    // The fallback -1 is neither state, so a key that was never written fails here instead of
    // passing for off.
    EXPECT_EQ(scene.preferences.Store().GetInt("IsSoundEnabled", -1), 0);

    scene.manager->OnSoundToggleClicked();
    EXPECT_TRUE(scene.Unmuted());
    EXPECT_TRUE(scene.toggle->GetBool("isSoundEnabled"));
    EXPECT_EQ(scene.preferences.Store().GetInt("IsSoundEnabled", -1), 1);
    scene.preferences.Reopen();
    EXPECT_TRUE(Data::GetBool(GameDataKeys::IsSoundEnabled));
}

TEST(SoundManager, MutingKeepsTheGovernedSourcesPlayingAndLeavesOtherSourcesAlone) {
    SoundScene scene;
    scene.Load();
    // Set away from full before the mute, so the check below would catch a mute that works by
    // changing the volume.
    scene.squish->SetVolume(0.4f);
    scene.manager->OnSoundToggleClicked();
    scene.test.Step(3);
    EXPECT_TRUE(scene.game->IsPlaying());
    EXPECT_TRUE(scene.ui->IsPlaying());
    EXPECT_FALSE(scene.squish->Mute()) << "a source the scene did not hand over";

    scene.manager->Govern(*scene.squish);
    EXPECT_TRUE(scene.squish->Mute()) << "a source that joins while the sound is off is muted at once";
    EXPECT_TRUE(scene.squish->IsPlaying());
    EXPECT_FLOAT_EQ(scene.squish->Volume(), 0.4f) << "muting leaves the volume to the source's own fades";
    scene.manager->OnSoundToggleClicked();
    EXPECT_FALSE(scene.squish->Mute());
}

TEST(SoundManager, OpeningTheSettingsShowsTheCurrentSettingOnTheToggle) {
    SoundScene scene;
    scene.preferences.Store().SetInt("IsSoundEnabled", 0);
    scene.Load();
    // Puts the toggle at odds with the stored 0, so the check can only pass if OnOpenSettings
    // writes the bool again.
    scene.toggle->SetBool("isSoundEnabled", true);
    scene.manager->OnOpenSettings();
    EXPECT_FALSE(scene.toggle->GetBool("isSoundEnabled"));
}

}  // namespace
