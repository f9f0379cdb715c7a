#pragma once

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
