/*
 * Mixes registered sources into output frames, with the work split between a main thread and a
 * rendering thread. Sources mark the mixer changed, Publish copies their state into a snapshot,
 * and Render takes the newest one and makes a fixed pool of voices agree with it. Order counts
 * within a render: reconcile, start the grains that are due, mix the voices, add the liquids,
 * limit the sum, then copy it to the tap. Voices, grain schedules and the limiter's gain belong to
 * the rendering side; the source lists and clip caches belong to the main side.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/PolyphaseInterpolator.h"
#include "engine/audio/SincResampler.h"
#include "engine/scene/EngineError.h"

namespace engine {
namespace {

// Clamping makes the value land exactly on the target instead of hovering around it. Render and
// MixVoice rely on that when they compare a gain with exactly 0.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

// A small, fast generator for the rendering thread (xorshift32): a grain's choice of clip and its spacing.
float NextUnit(std::uint32_t& state) {
    // The state must not be 0, since shifts and xors of 0 give 0 forever; ScheduleOf sets the
    // lowest bit of its seed for this reason.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits fit a float exactly, so the result runs from 0 up to 1 - 2^-24 and does
    // not reach 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// The pointer leads into the vector itself, so it holds only while that snapshot stays in place.
// An id that is not there gives null, which callers read as a source that went away.
template <typename State>
const State* FindById(const std::vector<State>& states, std::uint64_t id) {
    const auto found = std::find_if(states.begin(), states.end(), [id](const State& s) { return s.id == id; });
    return found != states.end() ? &*found : nullptr;
}

}  // namespace

AudioMixer::AudioMixer() {
    // These vectors are touched on the main thread alone, so outgrowing a reserved size costs an
    // allocation there and not in Render.
    sources.reserve(16);
    grainSources.reserve(MaxGrainSources);
    keepAlive.reserve(64);
    convertedGrains.reserve(32);
}

AudioMixer::~AudioMixer() {
    // A source may outlive the mixer. Its destructor unregisters through this pointer, so it has
    // to be null by then.
    for (AudioSource* source : sources) source->mixer = nullptr;
    for (GrainSource* source : grainSources) source->mixer = nullptr;
}

void AudioMixer::SetOutputFormat(int sampleRate, int channels) {
    // Render and Limit divide by the rate, and zero channels would leave no frame to write.
    if (sampleRate <= 0 || channels <= 0)
        throw EngineError("The audio output needs a positive rate and channel count.");
    outputRate.store(sampleRate, std::memory_order_relaxed);
    outputChannels.store(channels, std::memory_order_relaxed);
}

// Main thread ------------------------------------------------------------------------------------------------

void AudioMixer::Register(AudioSource& source) {
    source.mixer = this;
    // Ids start at 1, which leaves 0 to mean an unused grain schedule. Both kinds of source draw
    // on the same counter, so a voice's sourceId cannot match a source of the other kind.
    source.mixerId = ++lastSourceId;
    sources.push_back(&source);
}

// The source can be destroyed straight after this: its voices hold their own clip references, and
// the next snapshot, which lacks it, makes Reconcile fade them out.
void AudioMixer::Unregister(AudioSource& source) {
    std::erase(sources, &source);
    source.mixer = nullptr;
    changed = true;
}

void AudioMixer::Register(GrainSource& source) {
    source.mixer = this;
    source.mixerId = ++lastSourceId;
    grainSources.push_back(&source);
}

void AudioMixer::Unregister(GrainSource& source) {
    std::erase(grainSources, &source);
    source.mixer = nullptr;
    changed = true;
}

void AudioMixer::PublishChanges() {
    // Without a new snapshot the rendering thread goes on with the one it has, so grains and
    // liquids keep sounding from unchanged state.
    if (changed) Publish();
}

void AudioMixer::Publish() {
    changed = false;
    Snapshot& snapshot = snapshots.Back();
    // The back snapshot may still hold an earlier publication. Clearing it releases those clip
    // references on this thread and keeps the vectors' capacity.
    snapshot.sources.clear();
    snapshot.oneShots.clear();
    snapshot.grainSources.clear();
    for (GrainSource* source : grainSources) {
        GrainSourceState state{.id = source->mixerId,
                               .grainCount = source->grainCount,
                               .volume = source->volume,
                               .pitch = source->pitch,
                               .grainRate = source->grainRate,
                               .pan = source->pan,
                               .texture = source->texture,
                               .mute = source->mute};
        for (std::size_t i = 0; i < source->grainCount; ++i) {
            state.grains[i] = GrainAtOutputRate(source->grains[i], state.bandwidths[i]);
            // The clip kept is the one the voices will read, which is the converted one if the
            // rates differ.
            KeepAlive(state.grains[i]);
        }
        snapshot.grainSources.push_back(std::move(state));
    }
    for (AudioSource* source : sources) {
        // Settling moves the anchor to the present, so a new voice starts where the game is now.
        // An anchor of 2.0 s set half a second ago is published as 2.5 s, and a clip that has run
        // out is published as stopped.
        source->Settle();
        snapshot.sources.push_back({source->mixerId, source->clip, source->volume, source->mute, source->loop,
                                    source->playing, source->generation, source->stopGeneration,
                                    source->anchorPosition});
        if (source->clip) KeepAlive(source->clip);
        // A one-shot goes into each snapshot until its length has passed; Reconcile recognises the
        // repeats by their id.
        for (const AudioSource::OneShot& shot : source->oneShots) {
            snapshot.oneShots.push_back({shot.id, source->mixerId, shot.clip, shot.volumeScale});
            KeepAlive(shot.clip);
        }
    }
    // By now keepAlive holds each clip in the snapshot, so the rendering thread cannot see one
    // that lacks this extra reference.
    snapshots.Publish();
    ++publications;
    // Nobody else holding a clip means no snapshot and no voice can reach it any more: drop it here.
    std::erase_if(convertedGrains, [](const ConvertedGrain& grain) { return grain.original.use_count() == 1; });
    // This comes after the converted grains are pruned, because dropping such an entry can leave
    // keepAlive with the last reference to its converted clip.
    std::erase_if(keepAlive, [](const AudioClipRef& clip) { return clip.use_count() == 1; });
}

// The result refers either to the argument or to an element of convertedGrains, which a later call
// can move, so the caller has to copy it before calling again.
const AudioClipRef& AudioMixer::GrainAtOutputRate(const AudioClipRef& grain, float& bandwidth) {
    const int rate = OutputSampleRate();
    bandwidth = 1.0f;
    if (grain->SampleRate() == rate) return grain;
    // Conversions made for another output rate are useless now, so the whole cache goes.
    if (convertedRate != rate) convertedGrains.clear();
    convertedRate = rate;
    auto found = std::find_if(convertedGrains.begin(), convertedGrains.end(),
                              [&grain](const ConvertedGrain& converted) { return converted.original == grain; });
    if (found == convertedGrains.end()) {
        convertedGrains.push_back(
            {grain, SincResampler::Convert(*grain, rate), SincResampler::BandwidthAt(*grain, rate)});
        // push_back may have moved the elements, so the iterator is taken afresh.
        found = convertedGrains.end() - 1;
    }
    bandwidth = found->bandwidth;
    return found->converted;
}

void AudioMixer::KeepAlive(const AudioClipRef& clip) {
    // One entry for each clip is essential: a duplicate would hold the use count above 1 and the
    // clip would never be released.
    if (std::find(keepAlive.begin(), keepAlive.end(), clip) == keepAlive.end()) keepAlive.push_back(clip);
}

// Rendering thread -------------------------------------------------------------------------------------------

void AudioMixer::Render(float* out, int frames) {
    const int channels = OutputChannels();
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    if (snapshots.Acquire()) Reconcile(snapshots.Front());
    // Grains are started before the voices are mixed, so each sounds in this same render, offset
    // by its delay.
    ScheduleGrains(snapshots.Front(), frames);
    // The gain changes by this much per output frame: at 48000 Hz, 1 / (0.005 * 48000) = 1/240, so
    // a full ramp takes 240 frames.
    const float rampStep = 1.0f / (RampSeconds * static_cast<float>(OutputSampleRate()));
    for (Voice& voice : voices) {
        if (voice.kind == VoiceKind::Free) continue;
        MixVoice(voice, out, frames, channels, rampStep);
        // A main voice that finished holds its place until its source stops, so the same start never replays.
        const bool silent = voice.gain == 0.0f && voice.target == 0.0f;
        // A muted one-shot is silent too but keeps its voice, so that unmuting finds it at the
        // right place; a tail has nothing to come back to and is freed at silence.
        if (voice.kind != VoiceKind::Main && (voice.finished || (voice.kind == VoiceKind::Tail && silent))) {
            FreeVoice(voice);
        }
    }
    RenderLiquids(snapshots.Front(), out, frames, channels);
    Limit(out, frames, channels);
    // The acquire pairs with the release in SetTap, so whatever was written to the tap before it
    // was set is visible here.
    if (AudioTap* copy = tap.load(std::memory_order_acquire))
        copy->Push(out, static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
}

void AudioMixer::Limit(float* out, int frames, int channels) {
    // Recovery is linear: at 48000 Hz it adds 1/4800 per frame, so a gain pushed down to 0.5 is
    // back at 1 after 2400 frames, or 50 ms.
    const float release = 1.0f / (LimiterReleaseSeconds * static_cast<float>(OutputSampleRate()));
    for (int frame = 0; frame < frames; ++frame) {
        float* samples = out + static_cast<std::ptrdiff_t>(frame) * channels;
        float peak = 0.0f;
        for (int channel = 0; channel < channels; ++channel) peak = std::max(peak, std::fabs(samples[channel]));
        // A peak of 1.782 at gain 1 sets the gain to 0.5, which puts that sample right on the
        // ceiling of 0.891. One gain serves all channels, so limiting does not shift the stereo
        // balance. A zero peak cannot get as far as the division.
        if (peak * limiterGain > LimiterCeiling) limiterGain = LimiterCeiling / peak;
        if (limiterGain != 1.0f) {
            for (int channel = 0; channel < channels; ++channel) samples[channel] *= limiterGain;
            limiterGain = std::min(limiterGain + release, 1.0f);
        }
    }
}

void AudioMixer::Reconcile(const Snapshot& snapshot) {
    // Mark and sweep: ReconcileSource sets the flag again for sources still playing, and main
    // voices left without it become tails below.
    for (Voice& voice : voices)
        if (voice.kind == VoiceKind::Main) voice.wanted = false;
    for (const SourceState& source : snapshot.sources) ReconcileSource(source);
    ReconcileGrains(snapshot);
    for (Voice& voice : voices) {
        // A source that stopped or went away fades out.
        if (voice.kind == VoiceKind::Main && !voice.wanted) {
            voice.kind = VoiceKind::Tail;
            voice.target = 0.0f;
        }
        if (voice.kind != VoiceKind::OneShot) continue;
        const SourceState* owner = FindById(snapshot.sources, voice.sourceId);
        // A one-shot remembers the stop count it began under, so Stop silences it while a restart
        // of the main clip leaves it alone.
        if (!owner || owner->stopGeneration != voice.generation) {
            voice.kind = VoiceKind::Tail;
            voice.target = 0.0f;
        } else {
            voice.target = owner->mute ? 0.0f : owner->volume * voice.volumeScale;
        }
    }
    // Ids rise with every one-shot, so those above the last one started are new.
    const std::uint64_t startedBefore = lastOneShotStarted;
    for (const OneShotState& oneShot : snapshot.oneShots) {
        // One-shots are grouped by source, so their ids need not be in order. With 7 listed before
        // 6, a comparison with the running maximum would skip 6.
        if (oneShot.id <= startedBefore) continue;
        // The id counts as started even if no voice is free, so a dropped one-shot is not played
        // late by a later snapshot.
        lastOneShotStarted = std::max(lastOneShotStarted, oneShot.id);
        if (const SourceState* owner = FindById(snapshot.sources, oneShot.sourceId)) StartOneShot(oneShot, *owner);
    }
}

// Brings a source's main voice in line with its state. The generation tells a restart or seek from
// a mere change of volume, loop or mute, which leaves the cursor alone.
void AudioMixer::ReconcileSource(const SourceState& source) {
    Voice* voice = FindMainVoice(source.id);
    if (voice && voice->generation != source.generation) {
        // A jump in playback: the old sound fades out under the new one instead of breaking off.
        if (voice->gain > 0.0f && !voice->finished) {
            voice->kind = VoiceKind::Tail;
            voice->target = 0.0f;
        } else {
            FreeVoice(*voice);
        }
        voice = nullptr;
    }
    if (!voice && source.playing && source.clip) {
        voice = AllocateVoice();
        // With the pool full, the next snapshot tries again from the position it carries.
        if (!voice) return;
        *voice = Voice{.kind = VoiceKind::Main,
                       .sourceId = source.id,
                       .generation = source.generation,
                       .clip = source.clip,
                       .cursor = source.position * source.clip->SampleRate()};
    }
    if (!voice) return;
    voice->wanted = source.playing;
    voice->loop = source.loop;
    // Mute only lowers the target; the voice keeps running, so unmuting resumes in time with the
    // game.
    voice->target = source.playing && !source.mute ? source.volume : 0.0f;
}

void AudioMixer::StartOneShot(const OneShotState& oneShot, const SourceState& source) {
    // Cursor and gain keep their defaults of 0, so the clip plays from its start and ramps in.
    Voice* voice = AllocateVoice();
    if (!voice) return;
    *voice = Voice{.kind = VoiceKind::OneShot,
                   .sourceId = source.id,
                   .generation = source.stopGeneration,
                   .clip = oneShot.clip,
                   .target = source.mute ? 0.0f : source.volume * oneShot.volumeScale,
                   .volumeScale = oneShot.volumeScale};
}

void AudioMixer::ReconcileGrains(const Snapshot& snapshot) {
    for (Voice& voice : voices) {
        if (voice.kind != VoiceKind::Grain) continue;
        // A grain plays out at its source's current volume; a source that went away fades it out.
        const GrainSourceState* owner = FindById(snapshot.grainSources, voice.sourceId);
        if (!owner) voice.kind = VoiceKind::Tail;
        voice.target = owner && !owner->mute ? owner->volume : 0.0f;
    }
    // Gives the slots of departed sources back, so that ScheduleOf can hand them to new ones.
    for (GrainSchedule& schedule : grainSchedules)
        if (schedule.sourceId != 0 && !FindById(snapshot.grainSources, schedule.sourceId)) schedule = {};
}

// Finds the source's slot or claims the first unused one. It returns null once every slot is
// taken, and the callers then skip that source.
AudioMixer::GrainSchedule* AudioMixer::ScheduleOf(std::uint64_t sourceId) {
    GrainSchedule* unused = nullptr;
    for (GrainSchedule& schedule : grainSchedules) {
        if (schedule.sourceId == sourceId) return &schedule;
        if (!unused && schedule.sourceId == 0) unused = &schedule;
    }
    if (unused) {
        unused->sourceId = sourceId;
        unused->framesUntilNext = 0.0;
        // The seed comes from the id, so a given id repeats its sequence.
        unused->random = static_cast<std::uint32_t>(sourceId * 2654435761u) | 1u;
        unused->sounding = false;
        unused->liquid.Reset(unused->random * 747796405u);
    }
    return unused;
}

void AudioMixer::ScheduleGrains(const Snapshot& snapshot, int frames) {
    const double outputRate = OutputSampleRate();
    for (const GrainSourceState& source : snapshot.grainSources) {
        GrainSchedule* schedule = ScheduleOf(source.id);
        if (!schedule) continue;
        if (!source.Sounding()) {
            schedule->sounding = false;
            continue;
        }
        // A source that falls silent and sounds again answers at once, with a grain on its first sample.
        if (!schedule->sounding) schedule->framesUntilNext = 0.0;
        schedule->sounding = true;
        const double meanSpacing = outputRate / source.grainRate;
        // The due time counts from the start of this render. At 100 grains per second and 48000 Hz
        // the mean is 480 frames: with 512 frames, grains might fall at 0 and 300, and a next one
        // at 900 is carried over as 388.
        while (schedule->framesUntilNext < frames) {
            StartGrain(source, *schedule, static_cast<int>(schedule->framesUntilNext));
            // Spacings spread between half and one and a half of the mean, so the texture does not buzz.
            schedule->framesUntilNext += meanSpacing * (0.5 + NextUnit(schedule->random));
        }
        schedule->framesUntilNext -= frames;
    }
}

void AudioMixer::StartGrain(const GrainSourceState& source, GrainSchedule& schedule, int delay) {
    // With three grains, 0.7 * 3 = 2.1 picks index 2. The count must be at least 1, which Sounding
    // has checked, or grainCount - 1 would wrap around.
    const auto pick = static_cast<std::size_t>(NextUnit(schedule.random) * static_cast<float>(source.grainCount));
    Voice* voice = AllocateVoice();
    if (!voice) return;
    // The gain still ramps in, so a grain whose clip does not start at zero does not click either.
    *voice = Voice{.kind = VoiceKind::Grain,
                   .sourceId = source.id,
                   .clip = source.grains[std::min(pick, source.grainCount - 1)],
                   .target = source.volume,
                   .rate = source.pitch,
                   .bandwidth = source.bandwidths[std::min(pick, source.grainCount - 1)],
                   .delay = delay};
    // Set after the assignment above, which puts both sides back to 1.
    PanGains(source.pan, voice->left, voice->right);
}

void AudioMixer::RenderLiquids(const Snapshot& snapshot, float* out, int frames, int channels) {
    for (const GrainSourceState& source : snapshot.grainSources) {
        GrainSchedule* schedule = ScheduleOf(source.id);
        if (!schedule) continue;
        const float gain = source.mute ? 0.0f : source.volume;
        // A silent source is skipped only once its liquid has died away; until then it is rendered
        // with a gain of 0.
        if (gain == 0.0f && !schedule->liquid.Audible()) continue;
        float left = 1.0f, right = 1.0f;
        PanGains(source.pan, left, right);
        schedule->liquid.Render(out, frames, channels, OutputSampleRate(), source.texture, gain, left, right);
    }
}

void AudioMixer::PanGains(float pan, float& left, float& right) {
    constexpr float QuarterPi = 0.785398163f;
    // Pan -1, 0 and 1 give angles of 0, 45 and 90 degrees. Hard left is thus 1.414 and 0, the
    // centre 1 and 1, and the squares add up to 2 throughout.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.5f * QuarterPi * 2.0f;
    left = std::sqrt(2.0f) * std::cos(angle);
    right = std::sqrt(2.0f) * std::sin(angle);
}

// Tails are passed over, so a restarted source gets a new voice while its old one is still fading.
AudioMixer::Voice* AudioMixer::FindMainVoice(std::uint64_t sourceId) {
    for (Voice& voice : voices)
        if (voice.kind == VoiceKind::Main && voice.sourceId == sourceId) return &voice;
    return nullptr;
}

// The voice is not reserved: the caller must give it a kind before the next call, or the same one
// is returned again.
AudioMixer::Voice* AudioMixer::AllocateVoice() {
    for (Voice& voice : voices)
        if (voice.kind == VoiceKind::Free) return &voice;
    return nullptr;  // every voice busy: the newest sound is dropped rather than cutting one off
}

void AudioMixer::FreeVoice(Voice& voice) {
    voice.kind = VoiceKind::Free;
    voice.clip.reset();  // never the last reference: keepAlive holds one
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames, int channels, float rampStep) {
    const AudioClip& clip = *voice.clip;
    // Clip frames per output frame: a 44100 Hz clip at 48000 Hz advances 0.91875, and twice that
    // at pitch 2.
    const double step = static_cast<double>(clip.SampleRate()) / OutputSampleRate() * voice.rate;
    const int firstFrame = std::min(voice.delay, frames);
    voice.delay -= firstFrame;
    if (clip.FrameCount() == 0) {
        voice.finished = firstFrame < frames;
        return;
    }
    // The block path reads one channel and does not wrap, so looping or multichannel clips take
    // the frame-by-frame path.
    if (clip.Channels() == 1 && !voice.loop && PolyphaseInterpolator::Suits(voice.bandwidth, step)) {
        MixOversampled(voice, out, firstFrame, frames, channels, rampStep, step);
        return;
    }
    for (int frame = firstFrame; frame < frames && !voice.finished; ++frame) {
        voice.gain = Approach(voice.gain, voice.target, rampStep);
        // At zero gain the costly reading is skipped, but the cursor still advances.
        if (voice.gain != 0.0f) MixFrame(voice, out + static_cast<std::ptrdiff_t>(frame) * channels, channels, step);
        AdvanceCursor(voice, step);
    }
}

void AudioMixer::MixOversampled(Voice& voice, float* out, int firstFrame, int frames, int channels, float rampStep,
                                double step) {
    constexpr int Block = 256;
    std::array<float, Block> values;
    const AudioClip& clip = *voice.clip;
    const auto length = static_cast<double>(clip.FrameCount());
    for (int frame = firstFrame; frame < frames && !voice.finished; frame += Block) {
        // The readings left before the clip ends, as many as the frame-by-frame reading takes.
        const double left = std::ceil((length - voice.cursor) / step);
        const int count = static_cast<int>(std::min<double>(std::min(Block, frames - frame), left));
        PolyphaseInterpolator::ReadBlock(clip.Samples().data(), clip.FrameCount(), voice.cursor, step, values.data(),
                                         count);
        AddRamped(voice, values.data(), count, out + static_cast<std::ptrdiff_t>(frame) * channels, channels, rampStep);
        voice.cursor += count * step;
        voice.finished = voice.cursor >= length;
    }
}

void AudioMixer::AddRamped(Voice& voice, float* values, int count, float* out, int channels, float rampStep) {
    // The gain in locals, which the output cannot alias, folded into the values before they are spread.
    float gain = voice.gain;
    const float target = voice.target, left = voice.left, right = voice.right;
    for (int i = 0; i < count; ++i) {
        gain = Approach(gain, target, rampStep);
        values[i] *= gain;
    }
    voice.gain = gain;
    if (channels == 2) {
        // Gives the same sums as AddMono without a call and a branch for each frame.
        for (int i = 0; i < count; ++i) {
            out[2 * i] += values[i] * left;
            out[2 * i + 1] += values[i] * right;
        }
        return;
    }
    for (int i = 0; i < count; ++i)
        AddMono(voice, out + static_cast<std::ptrdiff_t>(i) * channels, channels, values[i]);
}

void AudioMixer::AddMono(const Voice& voice, float* target, int channels, float value) {
    if (channels == 1) {
        target[0] += value;
        return;
    }
    target[0] += value * voice.left;
    target[1] += value * voice.right;
    // Channels beyond the first two take the value without pan.
    for (int channel = 2; channel < channels; ++channel) target[channel] += value;
}

void AudioMixer::MixFrame(const Voice& voice, float* target, int channels, double step) const {
    const AudioClip& clip = *voice.clip;
    const int clipChannels = clip.Channels();
    // Equal power across a loop's crossfade: the two readings are of one noise-like sound at unrelated places.
    const float inGain = voice.fadingCursor < 0.0 ? 1.0f : std::sin(voice.crossfade * 1.5707963f);
    // Sine and cosine keep the sum of squared gains at 1; halfway through, both are 0.707.
    const float outGain = voice.fadingCursor < 0.0 ? 0.0f : std::cos(voice.crossfade * 1.5707963f);
    const auto read = [&](int channel) {
        float value = SincResampler::Read(clip, voice.cursor, channel, step, voice.loop) * inGain;
        // The outgoing reading does not wrap, so the clip's start is not heard at the end of its
        // fade.
        if (outGain > 0.0f) value += SincResampler::Read(clip, voice.fadingCursor, channel, step, false) * outGain;
        return value * voice.gain;
    };
    if (clipChannels == 1) {
        AddMono(voice, target, channels, read(0));
    } else if (channels > 1) {
        // Channels map one to one without pan; those the output lacks are dropped, and those the
        // clip lacks get nothing.
        for (int channel = 0; channel < std::min(channels, clipChannels); ++channel) target[channel] += read(channel);
    } else {
        // Down to mono: the average of the clip's channels.
        float value = 0.0f;
        for (int channel = 0; channel < clipChannels; ++channel) value += read(channel);
        target[0] += value / static_cast<float>(clipChannels);
    }
}

void AudioMixer::AdvanceCursor(Voice& voice, double step) {
    const auto length = static_cast<double>(voice.clip->FrameCount());
    voice.cursor += step;
    if (voice.fadingCursor >= 0.0) {
        voice.fadingCursor += step;
        voice.crossfade += static_cast<float>(step / (LoopCrossfadeSeconds * voice.clip->SampleRate()));
        if (voice.crossfade >= 1.0f) voice.fadingCursor = -1.0;
    }
    const double fade = LoopCrossfadeSeconds * voice.clip->SampleRate();
    // For a 1 s clip at 48000 Hz the fade is 5760 frames and begins at 42240. The new start lies
    // below 36480, so the fade is over before the next can begin. Clips of three fades or less,
    // and tails, wrap plainly below.
    if (voice.loop && voice.kind == VoiceKind::Main && voice.fadingCursor < 0.0 && length > 3.0 * fade &&
        voice.cursor + fade >= length) {
        // The rest of the clip fades out under a reading from anywhere that leaves room for the next fade: a whole
        // frame, so that a clip at the output's rate goes on playing sample for sample rather than through the
        // resampler.
        voice.fadingCursor = voice.cursor;
        voice.crossfade = 0.0f;
        voice.cursor = std::floor(NextUnit(loopRandom) * (length - 2.0 * fade));
        return;
    }
    if (voice.cursor >= length) {
        if (voice.loop) {
            // The remainder keeps the fractional overshoot, so the wrap does not shift the timing.
            voice.cursor = std::fmod(voice.cursor, length);
        } else {
            voice.finished = true;
        }
    }
}

}  // namespace engine
