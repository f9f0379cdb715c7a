#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTap.h"
#include "engine/audio/GrainSource.h"
#include "engine/audio/LiquidSynth.h"
#include "engine/audio/TripleBuffer.h"
#include "engine/scene/Subsystem.h"

namespace engine {

class AudioSource;

// The world's software mixer: renders every playing source into interleaved float frames at the output rate.
//
// Two threads meet here. The main thread owns the sources; at the end of a frame in which any changed, it
// publishes one snapshot of every source (clip, volume, mute, loop, playing, position) through a triple buffer,
// which never blocks. The
// thread that renders (the device's audio thread, or a test calling Render) owns the playback cursors and
// takes the newest snapshot at the start of each Render. The game's clock stays the authority on position
// and on whether a source plays (see AudioSource); the device's cursors start where the snapshot says and
// then run at the device's own pace, so what is heard trails the game by the device's buffer, and a headless
// run without a device keeps exact positions with nothing pulling.
//
// Changes of gain (start, stop, volume, mute) ramp over RampSeconds so that none of them clicks; a restart
// fades the old playback out under the new one. Every sound is made at the output's rate, so a clip plays
// sample for sample; one at another rate or pitch is read through a band-limited (windowed sinc) resampler. Grains,
// many at once and each at its own pitch, are converted to the output's rate once, on the main thread as they are
// first published, so the rendering thread reads them with a short kernel (PolyphaseInterpolator) where the room
// above their content allows, rather than the resampler's long one.
// A looping clip does not repeat itself: at its end it crossfades, over LoopCrossfadeSeconds, into itself at a
// random offset, so no fixed period is heard however short it is. Grain sources (see GrainSource) are scheduled here,
// on the rendering thread, so each grain starts at its own sample within a render. A limiter on the sum keeps every
// sample within LimiterCeiling (-1 dBFS) however many sources sound at once: it lowers the gain at once where a sample
// would pass the ceiling and lets it recover over LimiterReleaseSeconds; below the ceiling it does nothing.
class AudioMixer : public Subsystem {
public:
    static constexpr float RampSeconds = 0.005f;
    static constexpr int MaxVoices = 128;
    static constexpr int MaxGrainSources = 32;
    static constexpr float LimiterCeiling = 0.891f;
    static constexpr float LoopCrossfadeSeconds = 0.12f;
    static constexpr float LimiterReleaseSeconds = 0.1f;

    AudioMixer();
    ~AudioMixer() override;

    // Set before anything renders (the device sets the format it obtained before it starts pulling).
    void SetOutputFormat(int sampleRate, int channels);
    int OutputSampleRate() const { return outputRate.load(std::memory_order_relaxed); }
    int OutputChannels() const { return outputChannels.load(std::memory_order_relaxed); }

    // The rendering thread's call: overwrites frames x OutputChannels() floats. One thread renders at a time.
    void Render(float* out, int frames);
    // Publishes the sources' changes since the last publish, if any; the world does at the end of every frame.
    void PublishChanges();
    void EndOfFrame() override { PublishChanges(); }
    // Snapshots published so far.
    std::uint64_t Publications() const { return publications; }
    // Every render from now on is copied into the tap as well (null: none). The tap must outlive its use here.
    void SetTap(AudioTap* value) { tap.store(value, std::memory_order_release); }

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
        std::array<AudioClipRef, GrainSource::MaxGrains> grains{};  // at the output's rate where converted
        std::array<float, GrainSource::MaxGrains> bandwidths{};     // of the output's Nyquist frequency
        std::size_t grainCount = 0;
        float volume = 0.0f;
        float pitch = 1.0f;
        float grainRate = 0.0f;
        float pan = 0.0f;
        LiquidTexture texture;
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
        LiquidSynth liquid;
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
        float rate = 1.0f;       // playback rate on top of the clip's own: a grain's pitch
        float bandwidth = 1.0f;  // how much of the clip's Nyquist frequency its sound fills
        float left = 1.0f;       // a mono clip's gains into a stereo output's two sides
        float right = 1.0f;
        int delay = 0;  // output frames of the next render before the voice starts
        // While a loop crossfades into itself: the cursor fading out, and how far the fade has gone (0..1).
        double fadingCursor = -1.0;
        float crossfade = 0.0f;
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
    void MarkChanged() { changed = true; }
    void Publish();
    void KeepAlive(const AudioClipRef& clip);
    // A grain at the output's rate, converted the first time it is asked for, with the bandwidth it fills.
    const AudioClipRef& GrainAtOutputRate(const AudioClipRef& grain, float& bandwidth);

    // Rendering thread.
    void Reconcile(const Snapshot& snapshot);
    void ReconcileSource(const SourceState& source);
    void StartOneShot(const OneShotState& oneShot, const SourceState& source);
    void ReconcileGrains(const Snapshot& snapshot);
    GrainSchedule* ScheduleOf(std::uint64_t sourceId);
    void ScheduleGrains(const Snapshot& snapshot, int frames);
    void StartGrain(const GrainSourceState& source, GrainSchedule& schedule, int delay);
    void RenderLiquids(const Snapshot& snapshot, float* out, int frames, int channels);
    void Limit(float* out, int frames, int channels);
    Voice* FindMainVoice(std::uint64_t sourceId);
    Voice* AllocateVoice();
    void MixVoice(Voice& voice, float* out, int frames, int channels, float rampStep);
    // The voice's clip at its cursor (and the fading one's, while a loop crossfades), into one frame of out.
    void MixFrame(const Voice& voice, float* target, int channels, double step) const;
    // A mono grain with room above its content, read a block at a time with the short kernel.
    void MixOversampled(Voice& voice, float* out, int firstFrame, int frames, int channels, float rampStep,
                        double step);
    // count mono values into frames of out at the voice's pan and gain, which ramps toward its target (the values
    // are scaled in place).
    static void AddRamped(Voice& voice, float* values, int count, float* out, int channels, float rampStep);
    // A mono value into one frame of out, at the voice's pan.
    static void AddMono(const Voice& voice, float* target, int channels, float value);
    void AdvanceCursor(Voice& voice, double step);
    // Gains for a mono sound at pan -1..1 into two channels: constant power, both 1 at the centre.
    static void PanGains(float pan, float& left, float& right);
    static void FreeVoice(Voice& voice);

    std::atomic<int> outputRate{48000};
    std::atomic<int> outputChannels{2};
    std::atomic<AudioTap*> tap{nullptr};

    std::vector<AudioSource*> sources;
    std::vector<GrainSource*> grainSources;
    // Every clip a snapshot may carry stays referenced here until nothing else holds it, so the rendering
    // thread never drops the last reference and frees memory there.
    std::vector<AudioClipRef> keepAlive;
    struct ConvertedGrain {
        AudioClipRef original;
        AudioClipRef converted;
        float bandwidth = 1.0f;
    };
    std::vector<ConvertedGrain> convertedGrains;
    int convertedRate = 0;
    std::uint64_t lastSourceId = 0;
    std::uint64_t lastOneShotId = 0;
    bool changed = false;
    std::uint64_t publications = 0;
    TripleBuffer<Snapshot> snapshots;

    std::array<Voice, MaxVoices> voices{};
    std::array<GrainSchedule, MaxGrainSources> grainSchedules{};
    std::uint64_t lastOneShotStarted = 0;
    std::uint32_t loopRandom = 0x9e3779b9u;
    float limiterGain = 1.0f;
};

}  // namespace engine
