#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioFixtures.h"
#include "tests/support/AllocationCounter.h"

namespace {

using squish::testing::AudioScene;
using squish::testing::ConstantClip;
using squish::testing::MakeClip;
using squish::testing::ToneLevel;

// The largest change between neighbouring samples: what a listener hears as a click.
float LargestJump(const std::vector<float>& samples) {
    float largest = 0.0f;
    // Starting at 1 leaves an empty or one-sample vector with a jump of 0, with no size() - 1 to
    // wrap around.
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    return largest;
}

// The first vector is taken by value and grown, so the caller's own copy stays as it was.
std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 1 ms a frame: a clip's sample i is i / 1000, so its value tells where playback is.
const engine::AudioClipRef positionClip = MakeClip(1000, [](int i) { return static_cast<float>(i) / 1000.0f; });

TEST(AudioMixer, ASourceAtVolumeVGivesVTimesTheClipAfterTheRamp) {
    AudioScene scene;
    scene.source->SetClip(ConstantClip(0.5f, 1000));
    scene.source->SetVolume(0.8f);
    scene.source->Play();
    const auto out = scene.Render(50);
    // Frame 0 must already sound but not yet at full level: the ramp starts on the first frame and
    // heads for 0.8 * 0.5 = 0.4.
    EXPECT_GT(out[0], 0.0f);
    EXPECT_LT(out[0], 0.4f);
    for (std::size_t i = 5; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.4f) << "frame " << i;
}

TEST(AudioMixer, NothingPlayingIsSilence) {
    AudioScene scene;
    scene.source->SetClip(ConstantClip(0.5f, 1000));
    for (float sample : scene.Render(20)) EXPECT_EQ(sample, 0.0f);
}

TEST(AudioMixer, StartsStopsAndChangesRampInsteadOfClicking) {
    // Silent for 10 ms, then loud (under the limiter's ceiling): a restart from the start jumps from loud to 0
    // unless it is faded.
    constexpr float Loud = 0.8f;
    const auto step = MakeClip(1000, [](int i) { return i < 10 ? 0.0f : Loud; });
    const auto negative = ConstantClip(-Loud, 1000);
    struct Case {
        std::string change;
        std::function<void(engine::AudioSource&)> apply;
        float settled;      // what the output settles at afterwards
        float largestJump;  // a fifth of the way from loud to settled: the change spread over the five-frame ramp
    };
    const Case cases[] = {
        {"stop", [](engine::AudioSource& s) { s.Stop(); }, 0.0f, 0.2f * Loud},
        {"volume", [](engine::AudioSource& s) { s.SetVolume(0.1f); }, 0.1f * Loud, 0.2f * Loud},
        {"mute", [](engine::AudioSource& s) { s.SetMute(true); }, 0.0f, 0.2f * Loud},
        {"restart", [](engine::AudioSource& s) { s.Play(); }, 0.0f, 0.2f * Loud},
        {"new clip", [&](engine::AudioSource& s) { s.SetClip(negative); }, -Loud, 0.4f * Loud},
    };
    for (const Case& c : cases) {
        AudioScene scene;
        scene.source->SetClip(step);
        scene.source->SetTime(0.05f);
        scene.source->Play();
        const auto before = scene.Render(20);
        c.apply(*scene.source);
        const auto after = scene.Render(8);
        EXPECT_LE(LargestJump(Join({0.0f}, Join(before, after))), c.largestJump + 1e-5f) << c.change;
        EXPECT_NEAR(after.back(), c.settled, 1e-5f) << c.change;
    }
}

TEST(AudioMixer, MutedSourceIsSilentButKeepsItsPlace) {
    AudioScene scene;
    scene.source->SetClip(positionClip);
    scene.source->Play();
    scene.Render(100);
    scene.source->SetMute(true);
    const auto muted = scene.Render(100);
    for (std::size_t i = 5; i < muted.size(); ++i) ASSERT_EQ(muted[i], 0.0f) << "frame " << i;
    scene.source->SetMute(false);
    const auto unmuted = scene.Render(100);
    // Frames 0 to 199 went by before unmuting, so frame 10 reads clip sample 210, which is 0.21. A
    // mute that paused playback would give 0.11.
    EXPECT_FLOAT_EQ(unmuted[10], 0.21f);
}

TEST(AudioMixer, ALoopGoesOnSampleForSampleAfterCrossfadingIntoItself) {
    AudioScene scene;
    scene.source->SetClip(positionClip);
    scene.source->SetVolume(0.5f);
    scene.source->SetLoop(true);
    scene.source->Play();
    // The crossfade runs over the clip's last 120 frames; from then on each frame is one of the clip's own, at least
    // until the next crossfade, which leaves room for itself at least a fade earlier.
    scene.Render(1000);
    const auto after = scene.Render(120);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const float frames = after[i] * 2000.0f;
        ASSERT_NEAR(frames, std::round(frames), 1e-3f) << "frame " << i << " reads between the clip's frames";
    }
}

TEST(AudioMixer, LoopsWithoutASeam) {
    AudioScene scene;
    scene.source->SetClip(MakeClip(8, [](int i) { return static_cast<float>(i) / 8.0f; }));
    scene.source->SetLoop(true);
    scene.source->Play();
    const auto out = scene.Render(40);
    // Forty frames make five passes over the eight-frame clip. Frame 8 must read sample 0 again at
    // full level, so a fade or a repeated sample at the wrap would fail here.
    for (std::size_t i = 5; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], static_cast<float>(i % 8) / 8.0f) << i;
}

TEST(AudioMixer, ResamplesClipsAtOtherRatesWithoutImagesOrAliases) {
    struct Case {
        int clipRate;
        float toneHz;
        float keptLevel;  // the tone's level in the output: 1, or 0 above the output's Nyquist frequency
        float strayHz;    // where linear interpolation would put an image or an alias at nearly full level
    };
    // The test mixer runs at 1000 Hz: Nyquist at 500.
    const Case cases[] = {{250, 80.0f, 1.0f, 170.0f},
                          {500, 160.0f, 1.0f, 340.0f},
                          {2000, 200.0f, 1.0f, 0.0f},
                          {2000, 700.0f, 0.0f, 300.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipRate) + " Hz clip, tone at " + std::to_string(c.toneHz));
        AudioScene scene;
        scene.source->SetClip(MakeClip(
            c.clipRate * 2,
            [&c](int i) { return 0.5f * std::sin(2.0f * 3.14159265f * c.toneHz * static_cast<float>(i) / c.clipRate); },
            c.clipRate));
        scene.source->Play();
        scene.Render(100);  // past the ramp and the clip's silent edge
        const auto out = scene.Render(1000);
        EXPECT_NEAR(ToneLevel(out, c.toneHz, 1000.0f), 0.5f * c.keptLevel, 0.01f);
        if (c.strayHz > 0.0f) {
            EXPECT_LT(ToneLevel(out, c.strayHz, 1000.0f), 0.005f) << "at " << c.strayHz << " Hz";
        }
    }
}

TEST(AudioMixer, MapsChannelsBetweenClipAndOutput) {
    struct Case {
        int clipChannels;
        int outputChannels;
        std::vector<float> frame;  // the clip's channel c holds 0.25 * (c + 1)
    };
    // Mono is copied to both outputs, stereo passes straight through, and stereo to mono takes the
    // mean: (0.25 + 0.5) / 2 = 0.375.
    const Case cases[] = {{1, 2, {0.25f, 0.25f}}, {2, 2, {0.25f, 0.5f}}, {2, 1, {0.375f}}};
    for (const Case& c : cases) {
        AudioScene scene;
        // The format is set before rendering because the scene sizes its buffer from the mixer's
        // channel count.
        scene.Mixer().SetOutputFormat(squish::testing::TestOutputRate, c.outputChannels);
        scene.source->SetClip(MakeClip(
            100, [](int) { return 0.25f; }, 1000, c.clipChannels));
        scene.source->Play();
        const auto out = scene.Render(10);
        // The output is interleaved, so 9 * outputChannels is where the tenth and last frame
        // begins, clear of the ramp.
        for (int channel = 0; channel < c.outputChannels; ++channel)
            EXPECT_FLOAT_EQ(out[9 * c.outputChannels + channel], c.frame[channel])
                << c.clipChannels << " to " << c.outputChannels << ", channel " << channel;
    }
}

TEST(AudioMixer, OneShotsPlayOnTopAndFollowTheSourcesMuteAndStop) {
    AudioScene scene;
    scene.source->SetClip(ConstantClip(0.25f, 1000));
    scene.source->SetLoop(true);
    scene.source->Play();
    scene.source->PlayOneShot(ConstantClip(0.5f, 20));
    const auto out = scene.Render(40);
    EXPECT_FLOAT_EQ(out[10], 0.75f);
    EXPECT_FLOAT_EQ(out[30], 0.25f) << "the one-shot ended, the loop goes on";
    EXPECT_TRUE(scene.source->IsPlaying());

    scene.source->SetMute(true);
    // Lets the mute ramp run out first, so that the exact zeros below can only be broken by the
    // new one-shot.
    scene.Render(10);
    scene.source->PlayOneShot(ConstantClip(0.5f, 20));
    for (float sample : scene.Render(20)) EXPECT_EQ(sample, 0.0f);

    scene.source->SetMute(false);
    // At 1000 frames this one-shot can't end by itself within the test, so the silence at the end
    // comes from Stop.
    scene.source->PlayOneShot(ConstantClip(0.5f, 1000));
    scene.Render(10);
    scene.source->Stop();
    EXPECT_EQ(scene.Render(10).back(), 0.0f);
}

TEST(AudioMixer, DestroyedSourceFadesOut) {
    AudioScene scene;
    scene.source->SetClip(ConstantClip(1.0f, 1000));
    scene.source->Play();
    scene.Render(10);
    scene.test.World().Destroy(scene.source->GetGameObject());
    scene.test.Step();
    // The clip still has 990 frames to go, so a zero at the end shows the fade, while a first
    // frame above zero shows that the sound wasn't cut off. The source pointer is not used after
    // Destroy.
    const auto out = scene.Render(10);
    EXPECT_GT(out[0], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(AudioMixer, RenderingAndSteadyChangesAllocateNothing) {
    AudioScene scene;
    scene.source->SetClip(ConstantClip(0.5f, 1000));
    scene.source->SetLoop(true);
    scene.source->Play();
    std::vector<float> out(256);
    const auto fadeFrame = [&](int frame) {
        scene.source->SetVolume(static_cast<float>(frame % 10) / 10.0f);
        scene.test.Step();
        // Renders straight into the buffer made beforehand, since the scene's own Render creates a
        // vector on each call and would be counted.
        scene.Mixer().Render(out.data(), 256);
    };
    // One full cycle of the ten volumes runs before counting starts, so allocations made on first
    // use are left out.
    for (int frame = 0; frame < 10; ++frame) fadeFrame(frame);
    squish::testing::AllocationScope scope;
    for (int frame = 0; frame < 100; ++frame) fadeFrame(frame);
    EXPECT_EQ(scope.Count(), 0u);
}

// Run under the thread sanitizer: the audio thread renders while the main thread changes sources.
TEST(AudioMixer, RendersOnAnotherThreadWhileTheGameChangesSources) {
    AudioScene scene;
    // The mixer is looked up here, before the thread starts, so the audio thread never goes
    // through the world.
    engine::AudioMixer& mixer = scene.Mixer();
    std::atomic<bool> running{true};
    std::atomic<int> renders{0};
    std::thread audio([&] {
        std::vector<float> out(64);
        while (running.load()) {
            mixer.Render(out.data(), 64);
            renders.fetch_add(1);
        }
    });
    engine::AudioSource& source = *scene.source;
    // The periods 3, 7, 11 and 13 share no factor, so the calls meet in changing combinations;
    // frame 0 makes all of them at once.
    for (int frame = 0; frame < 300; ++frame) {
        source.SetClip(frame % 50 < 25 ? ConstantClip(0.5f, 200) : positionClip);  // clips come and go
        source.SetLoop(frame % 3 != 0);
        if (frame % 7 == 0) source.Play();
        if (frame % 11 == 0) source.PlayOneShot(ConstantClip(0.25f, 30));
        if (frame % 13 == 0) source.Stop();
        source.SetVolume(static_cast<float>(frame % 10) / 10.0f);
        scene.test.Step();
        if (frame % 30 == 0) std::this_thread::yield();
    }
    source.Stop();
    // Read after Stop. The first render counted from here may have begun before it, but the next
    // two began later, and their 128 frames outlast the five-frame ramp.
    const int seen = renders.load();
    while (renders.load() < seen + 3) std::this_thread::yield();  // the stop has been heard and faded
    running = false;
    // The thread must have ended before the main thread renders below, so that two threads don't
    // render from the mixer at once.
    audio.join();
    EXPECT_EQ(scene.Render(16).back(), 0.0f);
}

}  // namespace
