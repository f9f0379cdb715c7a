#include "app/AudioOutFile.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace squish {
namespace {

constexpr std::int64_t ChunkFrames = 1024;
// The device's copy waits a frame at most between drains; two seconds outlast any frame the loop caps.
constexpr std::size_t TapSeconds = 2;

}  // namespace

AudioOutFile::AudioOutFile(const std::string& path, engine::World& world, Source source)
    : world(world), writer(path, SampleRate, Channels), source(source) {
    auto& mixer = world.Get<engine::AudioMixer>();
    mixer.SetOutputFormat(SampleRate, Channels);
    if (source == Source::RenderGameTime) {
        buffer.resize(static_cast<std::size_t>(ChunkFrames * Channels));
    } else {
        tap = std::make_unique<engine::AudioTap>(TapSeconds * SampleRate * Channels);
        mixer.SetTap(tap.get());
    }
}

AudioOutFile::~AudioOutFile() {
    if (tap) world.Get<engine::AudioMixer>().SetTap(nullptr);
}

void AudioOutFile::AfterFrame() {
    if (source == Source::RenderGameTime) return RenderUntilNow();
    tap->Drain([this](const float* samples, std::size_t count) {
        writer.Write(samples, static_cast<std::int64_t>(count / Channels));
    });
}

void AudioOutFile::Finish() {
    AfterFrame();
    writer.Finish();
}

// Sample n plays at n / SampleRate s of the audio clock (the unscaled time the sources run on), so rounding the
// clock gives every frame its share without drift however its length falls.
void AudioOutFile::RenderUntilNow() {
    auto& mixer = world.Get<engine::AudioMixer>();
    const auto due = static_cast<std::int64_t>(std::llround(world.GetTime().UnscaledTime() * SampleRate));
    while (framesRendered < due) {
        const std::int64_t frames = std::min(due - framesRendered, ChunkFrames);
        mixer.Render(buffer.data(), static_cast<int>(frames));
        writer.Write(buffer.data(), frames);
        framesRendered += frames;
    }
}

}  // namespace squish
