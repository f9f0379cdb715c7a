#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SquishRun.h"
#include "engine/audio/AudioClip.h"

namespace {

using nlohmann::json;
using squish::testing::SquishRun;

constexpr double SlimeY = 0.55;
constexpr int Rate = 48000;

json Accepted(std::initializer_list<json> steps) {
    json all = json::array({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}});
    for (const json& step : steps) all.push_back(step);
    return {{"steps", all}};
}

json Drag(double at, double seconds) {
    return {{"at", at},
            {"drag", {{"finger", 0}, {"from", {0.35, SlimeY}}, {"to", {0.65, SlimeY}}, {"seconds", seconds}}}};
}

// The mix that --audio-out wrote in the run's data dir.
engine::AudioClipRef Recorded(const SquishRun& run) {
    std::string error;
    engine::AudioClipRef clip = engine::AudioClip::LoadWav((run.DataDir() / "mix.wav").string(), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

double Rms(const engine::AudioClip& clip, double from, double to) {
    const auto first = static_cast<std::int64_t>(from * Rate);
    const auto last = std::min(static_cast<std::int64_t>(to * Rate), clip.FrameCount());
    double sum = 0.0;
    for (std::int64_t frame = first; frame < last; ++frame)
        for (int channel = 0; channel < clip.Channels(); ++channel) sum += std::pow(clip.Sample(frame, channel), 2);
    return std::sqrt(sum / static_cast<double>(std::max<std::int64_t>((last - first) * clip.Channels(), 1)));
}

TEST(AudioOut, HeadlessMixHoldsExactlyTheRunsGameTimeWithTheDragAudibleAndIsTheSameEveryRun) {
    struct Case {
        int fps;
        double seconds;
    };
    for (const Case& c : {Case{60, 3.0}, Case{7, 3.0}, Case{45, 2.5}}) {
        SCOPED_TRACE("fps " + std::to_string(c.fps));
        std::vector<std::vector<float>> runs;
        for (int repeat = 0; repeat < 2; ++repeat) {
            SquishRun run;
            ASSERT_EQ(run.Run(Accepted({Drag(1.0, 1.2)}),
                              {"--fps", std::to_string(c.fps), "--seconds", std::to_string(c.seconds), "--audio-out",
                               (run.DataDir() / "mix.wav").string()}),
                      0)
                << run.Output();
            const engine::AudioClipRef mix = Recorded(run);
            ASSERT_TRUE(mix);
            EXPECT_EQ(mix->SampleRate(), Rate);
            EXPECT_EQ(mix->Channels(), 2);
            // The run's frames last 1/fps s as a float, summed exactly in double.
            const double frames = std::ceil(c.seconds * c.fps - 1e-6);
            const double gameTime = frames * static_cast<double>(1.0f / static_cast<float>(c.fps));
            EXPECT_EQ(mix->FrameCount(), std::llround(gameTime * Rate));
            EXPECT_EQ(Rms(*mix, 0.8, 1.0), 0.0) << "nothing sounds between the consent's click and the drag";
            EXPECT_GT(Rms(*mix, 1.2, 2.2), 0.01) << "the drag is heard";
            runs.push_back(mix->Samples());
        }
        EXPECT_EQ(runs[0], runs[1]) << "two runs of one script give the same samples";
    }
}

TEST(AudioOut, SoundOffWritesSilence) {
    SquishRun run;
    ASSERT_EQ(run.Run(Accepted({{{"at", 0.8}, {"tap", "ShowSettings:true"}},
                                {{"at", 1.0}, {"tap", "OnSoundToggleClicked"}},
                                {{"at", 1.2}, {"tap", "ShowSettings:false"}},
                                Drag(1.5, 1.5)}),
                      {"--seconds", "3.5", "--audio-out", (run.DataDir() / "mix.wav").string()}),
              0)
        << run.Output();
    const engine::AudioClipRef mix = Recorded(run);
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->FrameCount(), 3.5 * Rate);
    EXPECT_EQ(Rms(*mix, 1.1, 3.5), 0.0) << "silent from the switch on, the drag and its voices included";
}

TEST(AudioOut, AFileThatCantBeMadeStopsTheRunNamingIt) {
    SquishRun run;
    const std::string path = (run.DataDir() / "missing" / "mix.wav").string();
    EXPECT_EQ(run.Run(nullptr, {"--seconds", "0.5", "--audio-out", path}), 1);
    EXPECT_NE(run.Output().find(path), std::string::npos) << run.Output();
}

}  // namespace
