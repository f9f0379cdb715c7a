#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tools/assetgen/Synth.h"
#include "tools/assetgen/WavFile.h"

namespace {

using assetgen::WavEncoding;

std::vector<float> Decoded(const std::vector<float>& samples, WavEncoding encoding) {
    std::string error;
    const engine::AudioClipRef clip =
        engine::AudioClip::ParseWav("sound", assetgen::WavBytes(samples, encoding), "sound.wav", error);
    EXPECT_TRUE(clip) << error;
    if (!clip) return {};
    EXPECT_EQ(clip->SampleRate(), assetgen::SampleRate);
    EXPECT_EQ(clip->Channels(), 1);
    return clip->Samples();
}

double SignalToNoiseDb(const std::vector<float>& signal, const std::vector<float>& decoded) {
    double power = 0.0, noise = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        power += static_cast<double>(signal[i]) * signal[i];
        noise += static_cast<double>(signal[i] - decoded[i]) * (signal[i] - decoded[i]);
    }
    return 10.0 * std::log10(power / noise);
}

std::vector<float> Generated(int count, const std::function<float(float seconds)>& at) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = at(static_cast<float>(i) / assetgen::SampleRate);
    return samples;
}

// The floors sit about 3 dB under what the encoder reaches. A codec that loses track of the reader's state (a wrong
// table, a code chosen against the wrong prediction, a block header out of step) falls far below them, and so does
// taking each sample's nearest code alone on the square wave, whose jumps that climbs too slowly.
TEST(WavFile, ImaAdpcmDecodesCloseToWhatWasEncoded) {
    const struct {
        std::string name;
        std::vector<float> samples;
        double floorDb;
    } cases[] = {
        {"a wet, bright squish loop", assetgen::SynthesizeSquishLoop({1.4f, 0.9f, 0.9f, 3}, 0.5f), 18},
        {"a dry, dull squish loop", assetgen::SynthesizeSquishLoop({0.6f, 0.1f, 0.1f, 11}, 0.5f), 29},
        {"the level-up fanfare", assetgen::SynthesizeLevelUpFanfare(), 30},
        {"a full-scale square wave, clamping at both limits",
         Generated(3000, [](float t) { return std::sin(2 * 3.14159265f * 220 * t) > 0 ? 1.0f : -1.0f; }), 30},
        {"a rising sweep", Generated(10000, [](float t) { return 0.5f * std::sin(2 * 3.14159265f * 2000 * t * t); }),
         29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> decoded = Decoded(c.samples, WavEncoding::ImaAdpcm);
        ASSERT_EQ(decoded.size(), c.samples.size());
        EXPECT_GT(SignalToNoiseDb(c.samples, decoded), c.floorDb);
    }
}

// A squish loop plays over and over; the generator folds its tail over its head so the last sample runs on into
// the first. The round trip must keep that: the block header carries the first sample exactly, and the last one
// lands within the codec's small error, so the step across the seam stays the step it was.
TEST(WavFile, ASquishLoopStillRunsOnAcrossItsSeamAfterTheRoundTrip) {
    const std::vector<float> loop = assetgen::SynthesizeSquishLoop({1.0f, 0.5f, 0.5f, 7}, 1.5f);
    const std::vector<float> decoded = Decoded(loop, WavEncoding::ImaAdpcm);
    ASSERT_EQ(decoded.size(), loop.size());
    EXPECT_NEAR(decoded.front(), loop.front(), 1.0f / 32768);
    // A hundredth of full scale: far under a click, and a fraction of the loop's own steps between samples.
    EXPECT_NEAR(decoded.front() - decoded.back(), loop.front() - loop.back(), 0.01f);
}

}  // namespace
