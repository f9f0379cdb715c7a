#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/GrainSource.h"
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
// fades the old playback out under the new one. Grain sources (see GrainSource) are scheduled here, on the
// rendering thread, so each grain starts at its own sample within a render. A limiter on the sum keeps every
// sample within LimiterCeiling however many sources sound at once: it lowers the gain at once where a sample
// would pass the ceiling and lets it recover over LimiterReleaseSeconds; below the ceiling it does nothing.
class AudioMixer : public Subsystem {
public:
    static constexpr float RampSeconds = 0.005f;
    static constexpr int MaxVoices = 128;
    static constexpr int MaxGrainSources = 32;
    static constexpr float LimiterCeiling = 1.0f;
    static constexpr float LimiterReleaseSeconds = 0.1f;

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
    friend class GrainSource;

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
    struct GrainSourceState {
        std::uint64_t id = 0;
        std::array<AudioClipRef, GrainSource::MaxGrains> grains{};
        std::size_t grainCount = 0;
        float volume = 0.0f;
        float pitch = 1.0f;
        float grainRate = 0.0f;
        bool mute = false;
        bool Sounding() const { return grainCount > 0 && grainRate > 0.0f && volume > 0.0f && !mute; }
    };
    struct Snapshot {
        std::vector<SourceState> sources;
        std::vector<OneShotState> oneShots;
        std::vector<GrainSourceState> grainSources;
    };
    // The rendering thread's schedule of one grain source: when its next grain is due and its random choices.
    struct GrainSchedule {
        std::uint64_t sourceId = 0;  // 0: unused
        double framesUntilNext = 0.0;
        std::uint32_t random = 1;
        bool sounding = false;
    };

    enum class VoiceKind : std::uint8_t { Free, Main, OneShot, Grain, Tail };
    struct Voice {
        VoiceKind kind = VoiceKind::Free;
        std::uint64_t sourceId = 0;
        std::uint32_t generation = 0;  // the source's generation (main) or stop generation (one-shot)
        AudioClipRef clip;
        double cursor = 0.0;  // in clip frames
        float gain = 0.0f;
        float target = 0.0f;
        float volumeScale = 1.0f;
        float rate = 1.0f;  // playback rate on top of the clip's own: a grain's pitch
        int delay = 0;      // output frames of the next render before the voice starts
        bool loop = false;
        bool wanted = false;
        bool finished = false;
    };

    // Main thread.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(GrainSource& source);
    void Unregister(GrainSource& source);
    std::uint64_t NextOneShotId() { return ++lastOneShotId; }
    void Publish();
    void KeepAlive(const AudioClipRef& clip);

    // Rendering thread.
    void Reconcile(const Snapshot& snapshot);
    void ReconcileSource(const SourceState& source);
    void StartOneShot(const OneShotState& oneShot, const SourceState& source);
    void ReconcileGrains(const Snapshot& snapshot);
    GrainSchedule* ScheduleOf(std::uint64_t sourceId);
    void ScheduleGrains(const Snapshot& snapshot, int frames);
    void StartGrain(const GrainSourceState& source, GrainSchedule& schedule, int delay);
    void Limit(float* out, int frames, int channels);
    Voice* FindMainVoice(std::uint64_t sourceId);
    Voice* AllocateVoice();
    void MixVoice(Voice& voice, float* out, int frames, int channels, float rampStep);
    static void FreeVoice(Voice& voice);

    std::atomic<int> outputRate{48000};
    std::atomic<int> outputChannels{2};

    std::vector<AudioSource*> sources;
    std::vector<GrainSource*> grainSources;
    // Every clip a snapshot may carry stays referenced here until nothing else holds it, so the rendering
    // thread never drops the last reference and frees memory there.
    std::vector<AudioClipRef> keepAlive;
    std::uint64_t lastSourceId = 0;
    std::uint64_t lastOneShotId = 0;
    TripleBuffer<Snapshot> snapshots;

    std::array<Voice, MaxVoices> voices{};
    std::array<GrainSchedule, MaxGrainSources> grainSchedules{};
    std::uint64_t lastOneShotStarted = 0;
    float limiterGain = 1.0f;
};

}  // namespace engine
