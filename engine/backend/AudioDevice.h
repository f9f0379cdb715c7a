#pragma once

#include <atomic>
#include <cstdint>

#include "engine/audio/AudioMixer.h"

namespace engine {

// The sound output, fed by the world's mixer on SDL's audio thread (in the web build, on the main thread,
// ahead of the browser's audio thread; see web/AudioDevice.cpp). It asks for float samples in stereo at
// the device's own rate, tells the mixer the format it got, and only then starts pulling. Where no device can
// be opened (no sound card, a driver that fails) it logs a warning and the run goes on silent; SDL's dummy
// driver (SDL_AUDIODRIVER=dummy) opens and pulls like a real one.
class AudioDevice {
public:
    explicit AudioDevice(AudioMixer& mixer);
    // Waits for a running callback to return, so the mixer may go once the device has: destroy the device
    // before the world that owns the mixer.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return device != 0; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    // Frames the device has pulled from the mixer so far.
    std::uint64_t FramesPulled() const { return framesPulled.load(std::memory_order_relaxed); }

private:
    // The platform's callback: fills bytes of interleaved float frames.
    static void Pull(void* self, std::uint8_t* stream, int bytes) {
        auto& owner = *static_cast<AudioDevice*>(self);
        const int frames = bytes / static_cast<int>(sizeof(float)) / owner.channels;
        owner.mixer.Render(reinterpret_cast<float*>(stream), frames);
        owner.framesPulled.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    }

    AudioMixer& mixer;
    std::uint32_t device = 0;
    int sampleRate = 0;
    int channels = 0;
    std::atomic<std::uint64_t> framesPulled{0};
};

}  // namespace engine
