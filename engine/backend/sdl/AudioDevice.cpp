#include "engine/backend/AudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/scene/Log.h"

namespace engine {
namespace {

// About 21 ms at 48 kHz: short enough to follow the game closely, long enough not to starve.
constexpr Uint16 BufferFrames = 1024;

}  // namespace

AudioDevice::AudioDevice(AudioMixer& mixer) : mixer(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: the audio system can't start (") + SDL_GetError() + ").");
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = BufferFrames;
    wanted.callback = [](void* self, Uint8* stream, int bytes) { Pull(self, stream, bytes); };
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Format, rate and channels stay what the mixer renders, SDL converting for a device that differs: every
    // sound is made at this rate, so the mixer never resamples, and a copy of the output is the same whatever
    // the device.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        Log::Warning(std::string("No sound: no audio device can be opened (") + SDL_GetError() + ").");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    sampleRate = obtained.freq;
    channels = obtained.channels;
    // The callback is paused until now, so the mixer has its format before the first pull.
    mixer.SetOutputFormat(sampleRate, channels);
    SDL_PauseAudioDevice(device, 0);
}

AudioDevice::~AudioDevice() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
