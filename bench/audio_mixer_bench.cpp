// The mixer's audio callback with ten finger voices against one voice, in the same run, each voice squishing at
// full energy: its grains and its synthesized wet slime (bubbles, friction, crackle, tears, squelches). A
// callback renders 1024 stereo frames at 48 kHz (21.3 ms of sound); the counter "realtimeFactor" is how many
// such periods of sound one period of this machine's time renders, and "coreShare" its inverse: the fraction of
// one core the mix takes while it plays (the goal for ten voices: at most 0.02, a realtimeFactor of 50 or more).
// The reference row, BM_ClipCallback, plays one stereo clip at the output's rate sample for sample, a cost the
// voices' synthesis does not touch: a row's time over its time is the same on a fast machine as on a slow one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/GrainSource.h"
#include "engine/scene/World.h"

namespace {

constexpr int OutputRate = 48000;
constexpr int CallbackFrames = 1024;

// A bubble-like grain: a decaying sine of 40 ms at 22.05 kHz, as the asset generator makes them.
engine::AudioClipRef Grain() {
    std::vector<float> samples(882);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / 22050.0f;
        samples[i] = 0.4f * std::sin(6.2831853f * 900.0f * t) * std::exp(-t * 60.0f) * std::min(1.0f, t * 2000.0f);
    }
    return engine::AudioClip::Create("grain", 22050, 1, std::move(samples));
}

void CountRealTime(benchmark::State& state) {
    state.counters["realtimeFactor"] = benchmark::Counter(static_cast<double>(CallbackFrames) / OutputRate,
                                                          benchmark::Counter::kIsIterationInvariantRate);
    state.counters["coreShare"] =
        benchmark::Counter(static_cast<double>(CallbackFrames) / OutputRate,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times one output callback a round, with the sources as they stand published.
void TimeCallbacks(benchmark::State& state, engine::AudioMixer& mixer) {
    mixer.PublishChanges();
    std::vector<float> out(CallbackFrames * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), CallbackFrames);
        benchmark::DoNotOptimize(out.data());
    }
    CountRealTime(state);
}

void BM_ClipCallback(benchmark::State& state) {
    engine::World world;
    engine::AudioSource* source = nullptr;
    world.RegisterScene("bench", [&](engine::World& w) {
        source = &w.CreateGameObject("speaker").AddComponent<engine::AudioSource>();
    });
    world.LoadSceneNow("bench");
    engine::AudioMixer& mixer = world.Get<engine::AudioMixer>();
    mixer.SetOutputFormat(OutputRate, 2);
    std::vector<float> samples(static_cast<std::size_t>(OutputRate) * 4);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.01f * static_cast<float>(i));
    source->SetClip(engine::AudioClip::Create("clip", OutputRate, 2, std::move(samples)));
    source->SetLoop(true);
    source->Play();
    TimeCallbacks(state, mixer);
}
BENCHMARK(BM_ClipCallback);

void BM_MixerCallback(benchmark::State& state) {
    engine::World world;
    std::vector<engine::GrainSource*> voices;
    const engine::AudioClipRef grains[] = {Grain(), Grain()};
    world.RegisterScene("bench", [&](engine::World& w) {
        for (int i = 0; i < state.range(0); ++i)
            voices.push_back(&w.CreateGameObject("voice").AddComponent<engine::GrainSource>());
    });
    world.LoadSceneNow("bench");
    engine::AudioMixer& mixer = world.Get<engine::AudioMixer>();
    mixer.SetOutputFormat(OutputRate, 2);
    // Loud, fast fingers: many grains at once, with the pitch up.
    for (engine::GrainSource* voice : voices) {
        voice->SetGrains(grains);
        voice->Set(1.0f, 1.3f, 80.0f);
        voice->SetPan(0.3f);
        voice->SetTexture({.bubblesPerSecond = 260.0f,
                           .bubblePitch = 1.2f,
                           .friction = 1.0f,
                           .brightness = 0.8f,
                           .cracklesPerSecond = 420.0f,
                           .tearsPerSecond = 14.0f,
                           .popsPerSecond = 2.5f});
    }
    TimeCallbacks(state, mixer);
}
BENCHMARK(BM_MixerCallback)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
