/*
 * Follows a source's playback position as the world steps, without rendering a single sample. A
 * step is 10 ms, so positions are step counts times 0.01 s, held against a clip of 0.25 s. The
 * checks keep a step's distance from the clip's end so that rounding can't tip them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioFixtures.h"

namespace {

using squish::testing::AudioScene;
using squish::testing::ConstantClip;

// A quarter of a second: 250 frames at 1000 Hz.
const engine::AudioClipRef quarterSecond = ConstantClip(0.5f, 250);

TEST(AudioSource, PlaybackAdvancesWithFramesAndStopsAtTheClipsEnd) {
    AudioScene scene;
    scene.source->SetClip(quarterSecond);
    scene.source->Play();
    scene.test.Step(10);
    EXPECT_TRUE(scene.source->IsPlaying());
    EXPECT_NEAR(scene.source->Time(), 0.1f, 1e-4f);
    // 26 steps make 0.26 s, just past the end, and the position goes back to 0.
    scene.test.Step(16);
    EXPECT_FALSE(scene.source->IsPlaying());
    EXPECT_EQ(scene.source->Time(), 0.0f);
    // Nothing renders in this run: the clock alone ended it, and a loop switched on now doesn't revive it.
    scene.source->SetLoop(true);
    EXPECT_FALSE(scene.source->IsPlaying());
}

TEST(AudioSource, LoopingWrapsAndTurningLoopOffPlaysOutTheCurrentPass) {
    AudioScene scene;
    scene.source->SetClip(quarterSecond);
    scene.source->SetLoop(true);
    scene.source->Play();
    scene.test.Step(30);
    EXPECT_TRUE(scene.source->IsPlaying());
    // 0.3 s in a looping clip of 0.25 s is 0.05 s into the second pass.
    EXPECT_NEAR(scene.source->Time(), 0.05f, 1e-4f);
    scene.source->SetLoop(false);
    // 19 more steps reach 0.24 s of that pass, still playing; the next two pass 0.25 s and end it.
    scene.test.Step(19);
    EXPECT_TRUE(scene.source->IsPlaying());
    scene.test.Step(2);
    EXPECT_FALSE(scene.source->IsPlaying());
}

TEST(AudioSource, PlayStopAndSeek) {
    AudioScene scene;
    engine::AudioSource& source = *scene.source;
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no clip, nothing to play";

    source.SetClip(quarterSecond);
    source.SetTime(7.0f);
    EXPECT_FLOAT_EQ(source.Time(), 0.25f) << "seeks are clamped to the clip";
    source.SetTime(0.1f);
    source.Play();
    scene.test.Step(5);
    EXPECT_NEAR(source.Time(), 0.15f, 1e-4f) << "play starts from the position set";
    // Unlike the call above, this one finds the source already playing, so it drops the position
    // instead of keeping it.
    source.Play();
    EXPECT_EQ(source.Time(), 0.0f) << "playing again restarts";
    scene.test.Step(5);
    source.SetClip(ConstantClip(1.0f, 1000));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.05f, 1e-4f) << "a new clip goes on from the same position";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST(AudioSource, MutingAndTimeScaleDoNotHoldPlaybackBack) {
    AudioScene scene;
    scene.source->SetClip(quarterSecond);
    scene.source->SetMute(true);
    scene.source->Play();
    // At time scale 0 the position must still move, so playback has to follow unscaled time.
    scene.test.World().GetTime().SetTimeScale(0.0f);
    scene.test.Step(10);
    EXPECT_TRUE(scene.source->IsPlaying());
    EXPECT_NEAR(scene.source->Time(), 0.1f, 1e-4f);
}

TEST(AudioSource, DisablingStopsPlaybackAndVolumeIsClamped) {
    AudioScene scene;
    scene.source->SetVolume(3.0f);
    EXPECT_EQ(scene.source->Volume(), 1.0f);
    scene.source->SetVolume(-1.0f);
    EXPECT_EQ(scene.source->Volume(), 0.0f);
    scene.source->SetClip(quarterSecond);
    scene.source->Play();
    scene.source->GetGameObject().SetActive(false);
    EXPECT_FALSE(scene.source->IsPlaying());
}

}  // namespace
