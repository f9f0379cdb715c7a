/*
 * Renders grain sources through a mono mixer and judges the samples that come out by their sums,
 * their levels and where they fall silent. GrainScene puts a source with a single grain clip into
 * a world, and the tests then pull frames from the mixer in block sizes of their choosing. Muting
 * or destroying a source that already sounds is followed by a Step before the next render. The
 * last two tests run ten sources at once to check the mixer itself: its ceiling, its allocations
 * and how often it publishes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/GrainSource.h"
#include "tests/engine/audio/AudioFixtures.h"
#include "tests/support/AllocationCounter.h"

namespace {

using squish::testing::ConstantClip;
using squish::testing::TestOutputRate;

// An audio scene with grain sources instead of the clip source, mono at 1000 Hz.
struct GrainScene : squish::testing::AudioScene {
    engine::GrainSource& AddGrains(const engine::AudioClipRef& grain, float volume, float pitch, float rate) {
        auto& source = test.World().CreateGameObject("grains").AddComponent<engine::GrainSource>();
        const engine::AudioClipRef grains[] = {grain};
        source.SetGrains(grains);
        source.Set(volume, pitch, rate);
        return source;
    }
    // Cuts the last block to what is left, so the result covers exactly the frames asked for: 997
    // in blocks of 64 is fifteen full blocks and one of 37. The block must be positive, or the
    // loop would not end.
    std::vector<float> RenderInBlocks(int frames, int block) {
        std::vector<float> out;
        for (int done = 0; done < frames; done += block) {
            const auto part = Render(std::min(block, frames - done));
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
};

float Sum(const std::vector<float>& samples) { return std::accumulate(samples.begin(), samples.end(), 0.0f); }

int SoundingFrames(const std::vector<float>& samples) {
    return static_cast<int>(std::count_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; }));
}

TEST(GrainSource, GrainsLandOnTheirOwnSamplesWhateverTheRenderSize) {
    std::vector<std::vector<float>> renders;
    // The block borders fall on different samples for each size, while a fresh scene gives each
    // render the same starting point. The comparison below is exact, so the start of a grain may
    // not depend on a border.
    for (const int block : {997, 64, 7, 1}) {
        GrainScene scene;
        scene.AddGrains(ConstantClip(0.5f, 12), 1.0f, 1.0f, 40.0f);
        renders.push_back(scene.RenderInBlocks(997, block));
    }
    ASSERT_GT(Sum(renders[0]), 0.0f);
    for (std::size_t i = 1; i < renders.size(); ++i) EXPECT_EQ(renders[i], renders[0]) << "render " << i;
}

TEST(GrainSource, RateVolumeAndPitchShapeTheTexture) {
    const auto energy = [](float volume, float pitch, float rate) {
        GrainScene scene;
        scene.AddGrains(ConstantClip(1.0f, 20), volume, pitch, rate);
        return Sum(scene.RenderInBlocks(20 * TestOutputRate, 100));
    };
    const float base = energy(0.5f, 1.0f, 10.0f);
    // The base divides the sums below, so silence has to stop the test here.
    ASSERT_GT(base, 0.0f);
    // Over twenty seconds the random spacing evens out: twice the rate is about twice the grains.
    EXPECT_NEAR(energy(0.5f, 1.0f, 20.0f) / base, 2.0f, 0.2f);
    EXPECT_NEAR(energy(0.25f, 1.0f, 10.0f) / base, 0.5f, 0.03f) << "the ramp in differs a little";
    // At pitch 2 each grain plays in half the time.
    EXPECT_NEAR(energy(0.5f, 2.0f, 10.0f) / base, 0.5f, 0.1f);
    EXPECT_EQ(energy(0.5f, 1.0f, 0.0f), 0.0f);
}

TEST(GrainSource, AGrainRampsInAndASoundingSourceAnswersAtOnce) {
    GrainScene scene;
    engine::GrainSource& source = scene.AddGrains(ConstantClip(0.5f, 40), 1.0f, 1.0f, 1.0f);
    const auto out = scene.Render(40);
    EXPECT_GT(out[0], 0.0f) << "the first grain starts on the first sample";
    EXPECT_LE(out[0], 0.125f) << "and ramps in rather than clicking";
    EXPECT_FLOAT_EQ(out[10], 0.5f);
    source.SetMute(true);
    scene.test.Step();
    // Two seconds of output, so a source that went on starting grains would show in the count.
    const auto muted = scene.Render(2000);
    EXPECT_LT(SoundingFrames(muted), 10) << "muting fades out what sounds and starts nothing";
}

// The RMS level of everything in samples but the tone at hz (a whole number of its cycles long): images, aliases,
// the noise of a coarse interpolation.
float LevelBesideTheTone(const std::vector<float>& samples, float hz) {
    const float tone = squish::testing::ToneLevel(samples, hz, TestOutputRate);
    const double power =
        std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0) / static_cast<double>(samples.size());
    // A sine of amplitude A has a mean square of A * A / 2, so a tone of 0.5 takes 0.125 off the
    // power and the rest is what doesn't belong. Rounding can push the difference just below zero,
    // where the root would be NaN without the max. The samples must not be empty, as the power is
    // a mean.
    return static_cast<float>(std::sqrt(std::max(power - 0.5 * tone * tone, 0.0)));
}

TEST(GrainSource, AGrainAtAnotherRatePlaysAtItsPitchWithNothingElse) {
    struct Case {
        float pitch;
        float toneHz;  // in the output: the clip's 100 Hz tone times the pitch, 0 where it passes the Nyquist frequency
    };
    // A 400 Hz clip in the 1000 Hz mixer: a short kernel where the pitched tone stays low, the long one above.
    const Case cases[] = {{1.0f, 100.0f}, {1.5f, 150.0f}, {2.2f, 220.0f}, {6.0f, 0.0f}};
    // Ten seconds of clip: even at pitch 6 it lasts about 1667 output samples, far more than the
    // 600 rendered per case, so the grain doesn't end inside the measurement.
    const auto tone = squish::testing::MakeClip(
        4000, [](int i) { return 0.5f * std::sin(2.0f * 3.14159265f * 100.0f * static_cast<float>(i) / 400.0f); }, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        GrainScene scene;
        scene.AddGrains(tone, 1.0f, c.pitch, 0.001f);
        scene.Render(100);  // past the ramp and the clip's silent edge
        // Half a second holds whole cycles of each tone measured: 50 at 100 Hz, 75 at 150, 110 at
        // 220 and 200 at 400.
        const auto out = scene.Render(500);
        // At pitch 6 the tone would be 600 Hz, above the limit of 500, and would fold to 1000 -
        // 600 = 400.
        const float hz = c.toneHz > 0.0f ? c.toneHz : 400.0f;  // where the fold would put it
        EXPECT_NEAR(squish::testing::ToneLevel(out, hz, TestOutputRate), c.toneHz > 0.0f ? 0.5f : 0.0f, 0.01f);
        EXPECT_LT(LevelBesideTheTone(out, hz), 0.002f);
    }
}

TEST(GrainSource, GrainsOfAGoneSourceFadeOut) {
    GrainScene scene;
    engine::GrainSource& source = scene.AddGrains(ConstantClip(1.0f, 400), 1.0f, 1.0f, 1.0f);
    scene.Render(20);
    scene.test.World().Destroy(source.GetGameObject());
    scene.test.Step();
    const auto out = scene.Render(20);
    EXPECT_GT(out[0], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(AudioMixer, TheLimiterKeepsTenLoudVoicesInsideTheCeilingAndLeavesQuietOnesAlone) {
    GrainScene scene;
    for (int voice = 0; voice < 10; ++voice) scene.AddGrains(ConstantClip(0.9f, 50), 1.0f, 1.0f, 60.0f);
    const auto loud = scene.RenderInBlocks(3000, 100);
    // Compared by magnitude, since the ceiling holds for negative samples as well.
    const float peak = std::fabs(
        *std::max_element(loud.begin(), loud.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, engine::AudioMixer::LimiterCeiling * (1.0f + 1e-6f));

    GrainScene quiet;
    quiet.AddGrains(ConstantClip(0.8f, 50), 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(quiet.Render(30)[20], 0.8f);
}

TEST(AudioMixer, TenGrainVoicesChangingEveryFrameAllocateNothingAndPublishOnceAFrame) {
    GrainScene scene;
    std::vector<engine::GrainSource*> sources;
    for (int voice = 0; voice < 10; ++voice) sources.push_back(&scene.AddGrains(ConstantClip(0.2f, 30), 1, 1, 50));
    std::vector<float> out(256);
    const auto frame = [&](int n) {
        // The volume differs from one frame to the next, also where n % 10 wraps from 0.9 to 0, so
        // no frame can pass as unchanged.
        for (engine::GrainSource* source : sources)
            source->Set(static_cast<float>(n % 10) / 10.0f, 1.0f + static_cast<float>(n % 3) / 4.0f, 40.0f);
        scene.test.Step();
        scene.Mixer().Render(out.data(), 256);
    };
    // These frames let buffers grow to their working size before the counting starts.
    for (int n = 0; n < 20; ++n) frame(n);
    const std::uint64_t published = scene.Mixer().Publications();
    squish::testing::AllocationScope scope;
    for (int n = 0; n < 100; ++n) frame(n);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(scene.Mixer().Publications() - published, 100u) << "one snapshot a frame for all ten voices";
}

}  // namespace
