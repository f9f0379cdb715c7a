#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/TripleBuffer.h"
#include "engine/scene/Subsystem.h"

namespace engine {

class AudioSource;

// The world's software mixer: renders every playing source into interleaved float frames at the output rate.
//
// Two threads meet here. The main thread owns the sources; whenever one changes it publishes a snapshot of
// every source (clip, volume, mute, loop, playing, position) through a triple buffer, which never blocks. The
// thread that renders (the device's audio thread, or a test calling Render) owns the playback cursors and
// takes the newest snapshot at the start of each Render. The game's clock stays the authority on position
// and on whether a source plays (see AudioSource); the device's cursors start where the snapshot says and
// then run at the device's own pace, so what is heard trails the game by the device's buffer, and a headless
// run without a device keeps exact positions with nothing pulling.
//
// Changes of gain (start, stop, volume, mute) ramp over RampSeconds so that none of them clicks; a restart
// fades the old playback out under the new one.
class AudioMixer : public Subsystem {
public:
    static constexpr float RampSeconds = 0.005f;
    static constexpr int MaxVoices = 64;

    AudioMixer();
    ~AudioMixer() override;

    // Set before anything renders (the device sets the format it obtained before it starts pulling).
    void SetOutputFormat(int sampleRate, int channels);
    int OutputSampleRate() const { return outputRate.load(std::memory_order_relaxed); }
    int OutputChannels() const { return outputChannels.load(std::memory_order_relaxed); }

    // The rendering thread's call: overwrites frames x OutputChannels() floats. One thread renders at a time.
    void Render(float* out, int frames);

private:
    friend class AudioSource;

    struct SourceState {
        std::uint64_t id = 0;
        AudioClipRef clip;
        float volume = 0.0f;
        bool mute = false;
        bool loop = false;
        bool playing = false;
        std::uint32_t generation = 0;
        std::uint32_t stopGeneration = 0;
        double position = 0.0;
    };
    struct OneShotState {
        std::uint64_t id = 0;
        std::uint64_t sourceId = 0;
        AudioClipRef clip;
        float volumeScale = 1.0f;
    };
    struct Snapshot {
        std::vector<SourceState> sources;
        std::vector<OneShotState> oneShots;
    };

    enum class VoiceKind : std::uint8_t { Free, Main, OneShot, Tail };
    struct Voice {
        VoiceKind kind = VoiceKind::Free;
        std::uint64_t sourceId = 0;
        std::uint32_t generation = 0;  // the source's generation (main) or stop generation (one-shot)
        AudioClipRef clip;
        double cursor = 0.0;  // in clip frames
        float gain = 0.0f;
        float target = 0.0f;
        float volumeScale = 1.0f;
        bool loop = false;
        bool wanted = false;
        bool finished = false;
    };

    // Main thread.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    std::uint64_t NextOneShotId() { return ++lastOneShotId; }
    void Publish();
    void KeepAlive(const AudioClipRef& clip);

    // Rendering thread.
    void Reconcile(const Snapshot& snapshot);
    void ReconcileSource(const SourceState& source);
    void StartOneShot(const OneShotState& oneShot, const SourceState& source);
    Voice* FindMainVoice(std::uint64_t sourceId);
    Voice* AllocateVoice();
    void MixVoice(Voice& voice, float* out, int frames, int channels, float rampStep);
    static void FreeVoice(Voice& voice);

    std::atomic<int> outputRate{48000};
    std::atomic<int> outputChannels{2};

    std::vector<AudioSource*> sources;
    // Every clip a snapshot may carry stays referenced here until nothing else holds it, so the rendering
    // thread never drops the last reference and frees memory there.
    std::vector<AudioClipRef> keepAlive;
    std::uint64_t lastSourceId = 0;
    std::uint64_t lastOneShotId = 0;
    TripleBuffer<Snapshot> snapshots;

    std::array<Voice, MaxVoices> voices{};
    std::uint64_t lastOneShotStarted = 0;
};

}  // namespace engine
