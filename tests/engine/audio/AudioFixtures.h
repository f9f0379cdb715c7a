#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/TestWorld.h"

namespace squish::testing {

// A mono mixer at 1000 Hz, so one output frame is a millisecond and the click ramp spans five frames.
inline constexpr int TestOutputRate = 1000;

// frames samples at rate, each given by its index.
inline engine::AudioClipRef MakeClip(int frames, const std::function<float(int)>& sample, int rate = TestOutputRate,
                                     int channels = 1) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) samples.push_back(sample(i) * static_cast<float>(c + 1));
    return engine::AudioClip::Create("test", rate, channels, std::move(samples));
}

inline engine::AudioClipRef ConstantClip(float value, int frames) {
    return MakeClip(frames, [value](int) { return value; });
}

// The amplitude of the tone at hz in samples at rate (one bin of a discrete Fourier transform).
inline float ToneLevel(const std::vector<float>& samples, float hz, float rate) {
    double real = 0.0, imaginary = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double angle = 2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate;
        real += samples[i] * std::cos(angle);
        imaginary += samples[i] * std::sin(angle);
    }
    return static_cast<float>(2.0 * std::hypot(real, imaginary) / static_cast<double>(samples.size()));
}

// A world with one audio source on a "speaker" object, frames of 10 ms.
struct AudioScene {
    TestWorld test{0.01f};
    engine::AudioSource* source = nullptr;

    AudioScene() {
        test.Load([this](engine::World& world) {
            source = &world.CreateGameObject("speaker").AddComponent<engine::AudioSource>();
        });
        Mixer().SetOutputFormat(TestOutputRate, 1);
    }

    engine::AudioMixer& Mixer() { return test.World().Get<engine::AudioMixer>(); }

    // Changes made outside a frame are published first, as the end of a frame would.
    std::vector<float> Render(int frames) {
        Mixer().PublishChanges();
        std::vector<float> out(static_cast<std::size_t>(frames) * Mixer().OutputChannels());
        Mixer().Render(out.data(), frames);
        return out;
    }
};

}  // namespace squish::testing
