#include "engine/backend/AudioDevice.h"

#include "engine/scene/Log.h"

// web/audio.lib.js: the page's Web Audio output.
extern "C" {
int squish_audio_open(int frames, void (*pull)(void*, std::uint8_t*, int), void* userData);
int squish_audio_sample_rate(int id);
void squish_audio_close(int id);
}

namespace engine {
namespace {

// About 21 ms at 48 kHz: a chunk the page queues ahead of the audio thread (web/audio.lib.js), which renders
// 128 frames at a time. The queue, not the chunk, is what outlasts a slow frame.
constexpr int BufferFrames = 1024;

}  // namespace

AudioDevice::AudioDevice(AudioMixer& mixer) : mixer(mixer) {
    const int id = squish_audio_open(BufferFrames, &AudioDevice::Pull, this);
    if (id == 0) {
        Log::Warning("No sound: this browser has no Web Audio.");
        return;
    }
    device = static_cast<std::uint32_t>(id);
    sampleRate = squish_audio_sample_rate(id);
    channels = 2;
    // Nothing pulls before the worklet's module has loaded, which the browser reports after this returns.
    mixer.SetOutputFormat(sampleRate, channels);
}

AudioDevice::~AudioDevice() {
    if (device != 0) squish_audio_close(static_cast<int>(device));
}

}  // namespace engine
