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

// About 43 ms at 48 kHz. The pull runs on the main thread between the browser's frames, so the buffer must
// outlast a slow frame; Web Audio takes powers of two from 256 to 16384.
constexpr int BufferFrames = 2048;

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
    // Nothing pulls before the browser's next audio callback, which comes after this returns.
    mixer.SetOutputFormat(sampleRate, channels);
}

AudioDevice::~AudioDevice() {
    if (device != 0) squish_audio_close(static_cast<int>(device));
}

}  // namespace engine
