/*
 * Runs the real program headless with scripted touches and checks the sound it writes with
 * --audio-out, then the vibration figures in its dumped state. Script builders such as Drag and
 * Circling make the input, SquishRun runs it, and Recorded loads the mix from the run's data dir.
 * The helpers measure that mix in seconds, which they turn into frames with Rate. The
 * SquishingSound tests share two long mixes made once for the suite, while the other tests start
 * runs of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScriptSteps.h"
#include "SquishRun.h"
#include "engine/audio/AudioClip.h"

namespace {

using nlohmann::json;
using squish::testing::Accepted;
using squish::testing::SlimeY;
using squish::testing::SquishRun;

// Turns seconds into frame indices in the helpers below, so their times are right only for a mix
// at this rate. The first test checks SampleRate() against it.
constexpr int Rate = 48000;

// One finger moving level across the slime, from x 0.35 to 0.65, touching down at `at` and lifting
// `seconds` later.
json Drag(double at, double seconds) {
    return {{"at", at},
            {"drag", {{"finger", 0}, {"from", {0.35, SlimeY}}, {"to", {0.65, SlimeY}}, {"seconds", seconds}}}};
}

// The mix that --audio-out wrote in the run's data dir.
engine::AudioClipRef Recorded(const SquishRun& run) {
    std::string error;
    engine::AudioClipRef clip = engine::AudioClip::LoadWav((run.DataDir() / "mix.wav").string(), error);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions returning
    // void. A failed load comes back as null, so callers must check the clip before they use it.
    EXPECT_TRUE(clip) << error;
    return clip;
}

double Rms(const engine::AudioClip& clip, double from, double to) {
    const auto first = static_cast<std::int64_t>(from * Rate);
    const auto last = std::min(static_cast<std::int64_t>(to * Rate), clip.FrameCount());
    double sum = 0.0;
    for (std::int64_t frame = first; frame < last; ++frame)
        for (int channel = 0; channel < clip.Channels(); ++channel) sum += std::pow(clip.Sample(frame, channel), 2);
    // The divisor is at least 1, so a range with no frames gives 0 instead of dividing by zero.
    return std::sqrt(sum / static_cast<double>(std::max<std::int64_t>((last - first) * clip.Channels(), 1)));
}

TEST(AudioOut, HeadlessMixHoldsExactlyTheRunsGameTimeWithTheDragAudibleAndIsTheSameEveryRun) {
    struct Case {
        int fps;
        double seconds;
    };
    // 7 fps has a frame time that no float holds exactly, and 45 fps for 2.5 s does not come out
    // at a whole number of frames.
    for (const Case& c : {Case{60, 3.0}, Case{7, 3.0}, Case{45, 2.5}}) {
        SCOPED_TRACE("fps " + std::to_string(c.fps));
        std::vector<std::vector<float>> runs;
        for (int repeat = 0; repeat < 2; ++repeat) {
            // A new SquishRun has its own data dir, so the second repeat can't pick up anything
            // the first one saved.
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
            // At 45 fps, 2.5 s is 112.5 frames, rounded up to 113. They last about 2.5111 s, so
            // the mix must hold 120533 frames rather than 120000. Taking off 1e-6 first keeps a
            // product that lands a hair above a whole number from adding a frame.
            const double gameTime = frames * static_cast<double>(1.0f / static_cast<float>(c.fps));
            EXPECT_EQ(mix->FrameCount(), std::llround(gameTime * Rate));
            // Compared with exactly 0.0, so one nonzero sample in the window fails it. The window
            // ends at 1.0 s, where the drag begins.
            EXPECT_EQ(Rms(*mix, 0.8, 1.0), 0.0) << "nothing sounds between the consent's click and the drag";
            EXPECT_GT(Rms(*mix, 1.2, 2.2), 0.01) << "the drag is heard";
            runs.push_back(mix->Samples());
        }
        // Both entries exist here, since a failed ASSERT in either repeat would already have left
        // the test.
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
    // Starts 0.1 s after the tap on the switch at 1.0 s and covers the whole drag, from 1.5 to 3.0
    // s.
    EXPECT_EQ(Rms(*mix, 1.1, 3.5), 0.0) << "silent from the switch on, the drag and its voices included";
}

// One touch step a frame: each finger circles its own point over the slime, 1.3 s a turn, from `start` for
// `seconds`.
json Circling(int fingers, double start, double seconds) {
    json steps = json::array({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}});
    // Ten seconds give 600, and the loop includes both ends, so there are 601 steps: "began" at
    // `start`, 599 of "moved", and "ended" exactly `seconds` later.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int frame = 0; frame <= frames; ++frame) {
        json touches = json::array();
        for (int finger = 0; finger < fingers; ++finger) {
            // The fingers are spread evenly round the turn: with five, each is a fifth of a turn
            // ahead of the one before, so they don't move in step. 78 frames make one full turn.
            const double turn = 2.0 * 3.14159265358979 * (frame / 60.0 / 1.3 + static_cast<double>(finger) / fingers);
            // Centres lie 0.06 apart and symmetric about 0.5: five fingers get 0.38, 0.44, 0.50,
            // 0.56 and 0.62, and a single finger gets 0.5.
            const double centre = 0.5 + (finger - (fingers - 1) / 2.0) * 0.06;
            touches.push_back({{"finger", finger},
                               {"x", centre + 0.12 * std::cos(turn)},
                               {"y", SlimeY + 0.068 * std::sin(turn)},
                               {"phase", frame == 0        ? "began"
                                         : frame == frames ? "ended"
                                                           : "moved"}});
        }
        steps.push_back({{"at", start + frame / 60.0}, {"touch", touches}});
    }
    return {{"steps", steps}};
}

// The loudness of 10 ms frames from `from` for `seconds`, both channels.
std::vector<double> Envelope(const engine::AudioClip& mix, double from, double seconds) {
    std::vector<double> envelope;
    // Only whole 10 ms windows are taken. Ten seconds give about 1000 values, and an index times
    // 0.01 s is the offset from `from`.
    for (double at = from; at + 0.01 <= from + seconds; at += 0.01) envelope.push_back(Rms(mix, at, at + 0.01));
    return envelope;
}

// Pearson correlation of the series with itself shifted by `lag`: near 1 when the loudness repeats
// with that period, near 0 when it doesn't. `lag` must not exceed the number of values, as the
// subtraction is unsigned. 1000 values at lag 400 leave 600 pairs.
double Correlation(const std::vector<double>& values, std::size_t lag) {
    const std::size_t count = values.size() - lag;
    // Each of the two overlapping stretches has its own mean, so a difference in level between
    // them is not taken for a pattern.
    double meanA = 0.0, meanB = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        meanA += values[i] / count;
        meanB += values[i + lag] / count;
    }
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        ab += (values[i] - meanA) * (values[i + lag] - meanB);
        aa += (values[i] - meanA) * (values[i] - meanA);
        bb += (values[i + lag] - meanB) * (values[i + lag] - meanB);
    }
    // A stretch of constant loudness has no variance and counts as uncorrelated, which avoids
    // dividing by zero.
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The floor of 1e-12 makes silence -240 dB instead of minus infinity, so differences of levels
// stay finite. A level of 0.5 is about -6 dB.
double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-12)); }

// The RMS level of one band of the mix's left channel, from `from` for `seconds`: a fourth-order band-pass (two
// second-order sections of each edge).
double BandLevel(const engine::AudioClip& mix, double from, double seconds, double lowHz, double highHz) {
    // A second-order section that remembers its last two inputs and outputs. Samples must go
    // through in order, and each stage of the chain needs an instance of its own.
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Process(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    // Makes a high-pass or low-pass section with every coefficient divided by a0, which is why
    // Process has no a0. The third coefficient equals the first. `hz` must stay below half of
    // Rate; the highest edge used here is 20000 of 24000.
    const auto section = [](double hz, bool highPass) {
        const double w = 2.0 * 3.14159265358979 * hz / Rate, alpha = std::sin(w) / (2.0 * 0.7071), c = std::cos(w);
        const double a0 = 1.0 + alpha;
        const double b0 = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
        const double b1 = highPass ? -(1.0 + c) : 1.0 - c;
        return Biquad{b0 / a0, b1 / a0, b0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
    };
    // Each section is down 3 dB at its corner, so the pair at one edge is down 6 dB there.
    Biquad filters[] = {section(lowHz, true), section(lowHz, true), section(highHz, false), section(highHz, false)};
    double sum = 0.0;
    // Unlike in Rms, the end is not clamped, so the range must lie inside the mix. The tests read
    // up to 11.3 s of a run of 11.4 s.
    const auto first = static_cast<std::int64_t>(from * Rate),
               last = static_cast<std::int64_t>((from + seconds) * Rate);
    for (std::int64_t frame = first; frame < last; ++frame) {
        double value = mix.Sample(frame, 0);
        for (Biquad& filter : filters) value = filter.Process(value);
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

// Holds the mixes of one and of five circling fingers for the tests below. They are made once,
// before the first test, because each needs a whole run of the program, and the tests only read
// them. A mix that failed to load is null, hence the ASSERT_TRUE at the start of each test.
class SquishingSound : public ::testing::Test {
protected:
    // The mix of fingers circling over the slime for ten seconds from 1.2 s.
    static engine::AudioClipRef Circled(int fingers) {
        SquishRun run;
        EXPECT_EQ(run.Run(Circling(fingers, 1.2, 10.0),
                          {"--seconds", "11.4", "--audio-out", (run.DataDir() / "mix.wav").string()}),
                  0)
            << run.Output();
        return Recorded(run);
    }
    static void SetUpTestSuite() {
        one = Circled(1);
        five = Circled(5);
    }
    static void TearDownTestSuite() { one = five = nullptr; }

    // Measuring starts 0.1 s after the fingers land at 1.2 s and ends at 11.3 s, 0.1 s after they
    // lift.
    static constexpr double From = 1.3, Seconds = 10.0;
    static inline engine::AudioClipRef one, five;
};

TEST_F(SquishingSound, OneCirclingFingerNeverRepeatsItselfAudibly) {
    ASSERT_TRUE(one);
    // One value per 10 ms, so lags 50 to 400 are 0.5 to 4 s. The finger's own 1.3 s turn, lag 130,
    // is among them: the circling itself must not be heard as a loop either.
    const std::vector<double> envelope = Envelope(*one, From, Seconds);
    // Any period from half a second to four would be heard as a loop.
    for (std::size_t lag = 50; lag <= 400; ++lag)
        ASSERT_LT(Correlation(envelope, lag), 0.45) << "the loudness repeats after " << lag * 0.01 << " s";
}

TEST_F(SquishingSound, TheWetBandStaysWithinTwentyDecibelsOfTheStrongest) {
    ASSERT_TRUE(one);
    const double bands[][2] = {{40, 250}, {250, 1000}, {1000, 2000}, {2000, 12000}, {12000, 20000}};
    double strongest = 0.0;
    for (const auto& band : bands) strongest = std::max(strongest, BandLevel(*one, From, Seconds, band[0], band[1]));
    // 20 dB is a factor of ten in level: if the strongest band is at 0.1, this one must be above
    // 0.01.
    EXPECT_GT(Decibels(BandLevel(*one, From, Seconds, 2000, 12000)), Decibels(strongest) - 20.0);
}

TEST_F(SquishingSound, FiveFingersAreLouderAndDenserThanOneAndNeverPassMinusOneDecibel) {
    ASSERT_TRUE(one);
    ASSERT_TRUE(five);
    // 4 dB is a level about 1.58 times as high.
    EXPECT_GE(Decibels(Rms(*five, From, From + Seconds)) - Decibels(Rms(*one, From, From + Seconds)), 4.0);
    for (const engine::AudioClipRef& mix : {one, five}) {
        float peak = 0.0f;
        for (float sample : mix->Samples()) peak = std::max(peak, std::fabs(sample));
        // -1 dB is a sample value of about 0.891. The peak is taken over the whole mix, both
        // channels, and the 1e-4 dB only allows for float rounding.
        EXPECT_LE(Decibels(peak), -1.0 + 1e-4);
    }
    // Denser: the gaps between one finger's events fill in.
    const auto gapLevel = [](const engine::AudioClip& mix) {
        const std::vector<double> envelope = Envelope(mix, From, Seconds);
        std::vector<double> sorted = envelope;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 10];  // the quietest tenth's ceiling: the gaps between events
    };
    EXPECT_GT(Decibels(gapLevel(*five)) - Decibels(gapLevel(*one)), 4.0) << "the gaps between grains fill in";
}

TEST(AudioOut, AFileThatCantBeMadeStopsTheRunNamingIt) {
    SquishRun run;
    // Nothing makes the folder "missing" in the new data dir, so the file can't be opened for
    // writing. The path is found in Output() because Run captures stderr as well.
    const std::string path = (run.DataDir() / "missing" / "mix.wav").string();
    EXPECT_EQ(run.Run(nullptr, {"--seconds", "0.5", "--audio-out", path}), 1);
    EXPECT_NE(run.Output().find(path), std::string::npos) << run.Output();
}

}  // namespace

namespace {

TEST(Vibration, OffByDefaultAndSwitchedOnTheSquishPulsesInTheHandAndTheCoreVibroKeyKeepsIt) {
    struct Case {
        bool switchedOn;
        bool reducedMotion;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "on " << c.switchedOn << ", reduced motion " << c.reducedMotion);
        json steps =
            json::array({{{"at", 0.5}, {"tap", "OnAcceptedPolicy"}}, {{"at", 0.8}, {"tap", "ShowSettings:true"}}});
        // The optional taps fall between opening the settings at 0.8 s and closing them at 1.2 s,
        // and are added in order of time.
        if (c.switchedOn) steps.push_back({{"at", 1.0}, {"tap", "OnVibrationToggleClicked"}});
        if (c.reducedMotion) steps.push_back({{"at", 1.1}, {"tap", "OnReducedMotionToggleClicked"}});
        steps.push_back({{"at", 1.2}, {"tap", "ShowSettings:false"}});
        steps.push_back(Drag(1.5, 1.5));
        SquishRun run;
        ASSERT_EQ(run.Run({{"steps", steps}}, {"--seconds", "3.5"}), 0) << run.Output();
        // Read before Prefs() below, which starts the program again with the same state file and
        // replaces the captured output.
        const json state = run.State();
        EXPECT_EQ(state["settings"]["vibration"], c.switchedOn);
        EXPECT_EQ(state["haptics"]["enabled"], c.switchedOn);
        // A landing tick, the rhythm of the drag and the snap-back as the finger lifts.
        if (c.switchedOn) {
            EXPECT_GE(state["haptics"]["pulses"].get<int>(), 5);
        } else {
            EXPECT_EQ(state["haptics"]["pulses"], 0);
        }
        // 1.01 lets a full strength of 1.0 pass; with reduced motion the strength must stay under
        // half.
        EXPECT_LT(state["haptics"]["strength"].get<double>(), c.reducedMotion ? 0.5 : 1.01) << "gentle pulses";
        // Never switched, the key stays unwritten and reads as off.
        EXPECT_EQ(run.Prefs().find("Vibro\tint\t1") != std::string::npos, c.switchedOn) << run.Output();
    }
}

}  // namespace
