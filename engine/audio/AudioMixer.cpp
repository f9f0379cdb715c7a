#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/EngineError.h"

namespace engine {
namespace {

float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

AudioMixer::AudioMixer() {
    sources.reserve(16);
    keepAlive.reserve(16);
}

AudioMixer::~AudioMixer() {
    for (AudioSource* source : sources) source->mixer = nullptr;
}

void AudioMixer::SetOutputFormat(int sampleRate, int channels) {
    if (sampleRate <= 0 || channels <= 0)
        throw EngineError("The audio output needs a positive rate and channel count.");
    outputRate.store(sampleRate, std::memory_order_relaxed);
    outputChannels.store(channels, std::memory_order_relaxed);
}

// Main thread ------------------------------------------------------------------------------------------------

void AudioMixer::Register(AudioSource& source) {
    source.mixer = this;
    source.mixerId = ++lastSourceId;
    sources.push_back(&source);
}

void AudioMixer::Unregister(AudioSource& source) {
    std::erase(sources, &source);
    source.mixer = nullptr;
    Publish();
}

void AudioMixer::Publish() {
    Snapshot& snapshot = snapshots.Back();
    snapshot.sources.clear();
    snapshot.oneShots.clear();
    for (AudioSource* source : sources) {
        source->Settle();
        snapshot.sources.push_back({source->mixerId, source->clip, source->volume, source->mute, source->loop,
                                    source->playing, source->generation, source->stopGeneration,
                                    source->anchorPosition});
        if (source->clip) KeepAlive(source->clip);
        for (const AudioSource::OneShot& shot : source->oneShots) {
            snapshot.oneShots.push_back({shot.id, source->mixerId, shot.clip, shot.volumeScale});
            KeepAlive(shot.clip);
        }
    }
    snapshots.Publish();
    // Nobody else holding a clip means no snapshot and no voice can reach it any more: drop it here.
    std::erase_if(keepAlive, [](const AudioClipRef& clip) { return clip.use_count() == 1; });
}

void AudioMixer::KeepAlive(const AudioClipRef& clip) {
    if (std::find(keepAlive.begin(), keepAlive.end(), clip) == keepAlive.end()) keepAlive.push_back(clip);
}

// Rendering thread -------------------------------------------------------------------------------------------

void AudioMixer::Render(float* out, int frames) {
    const int channels = OutputChannels();
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    if (snapshots.Acquire()) Reconcile(snapshots.Front());
    const float rampStep = 1.0f / (RampSeconds * static_cast<float>(OutputSampleRate()));
    for (Voice& voice : voices) {
        if (voice.kind == VoiceKind::Free) continue;
        MixVoice(voice, out, frames, channels, rampStep);
        // A main voice that finished holds its place until its source stops, so the same start never replays.
        const bool silent = voice.gain == 0.0f && voice.target == 0.0f;
        if (voice.kind != VoiceKind::Main && (voice.finished || (voice.kind == VoiceKind::Tail && silent))) {
            FreeVoice(voice);
        }
    }
}

void AudioMixer::Reconcile(const Snapshot& snapshot) {
    for (Voice& voice : voices)
        if (voice.kind == VoiceKind::Main) voice.wanted = false;
    for (const SourceState& source : snapshot.sources) ReconcileSource(source);
    for (Voice& voice : voices) {
        // A source that stopped or went away fades out.
        if (voice.kind == VoiceKind::Main && !voice.wanted) {
            voice.kind = VoiceKind::Tail;
            voice.target = 0.0f;
        }
        if (voice.kind != VoiceKind::OneShot) continue;
        const auto owner = std::find_if(snapshot.sources.begin(), snapshot.sources.end(),
                                        [&](const SourceState& s) { return s.id == voice.sourceId; });
        if (owner == snapshot.sources.end() || owner->stopGeneration != voice.generation) {
            voice.kind = VoiceKind::Tail;
            voice.target = 0.0f;
        } else {
            voice.target = owner->mute ? 0.0f : owner->volume * voice.volumeScale;
        }
    }
    // Ids rise with every one-shot, so those above the last one started are new.
    const std::uint64_t startedBefore = lastOneShotStarted;
    for (const OneShotState& oneShot : snapshot.oneShots) {
        if (oneShot.id <= startedBefore) continue;
        lastOneShotStarted = std::max(lastOneShotStarted, oneShot.id);
        const auto owner = std::find_if(snapshot.sources.begin(), snapshot.sources.end(),
                                        [&](const SourceState& s) { return s.id == oneShot.sourceId; });
        if (owner != snapshot.sources.end()) StartOneShot(oneShot, *owner);
    }
}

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
    voice->target = source.playing && !source.mute ? source.volume : 0.0f;
}

void AudioMixer::StartOneShot(const OneShotState& oneShot, const SourceState& source) {
    Voice* voice = AllocateVoice();
    if (!voice) return;
    *voice = Voice{.kind = VoiceKind::OneShot,
                   .sourceId = source.id,
                   .generation = source.stopGeneration,
                   .clip = oneShot.clip,
                   .target = source.mute ? 0.0f : source.volume * oneShot.volumeScale,
                   .volumeScale = oneShot.volumeScale};
}

AudioMixer::Voice* AudioMixer::FindMainVoice(std::uint64_t sourceId) {
    for (Voice& voice : voices)
        if (voice.kind == VoiceKind::Main && voice.sourceId == sourceId) return &voice;
    return nullptr;
}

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
    const std::int64_t length = clip.FrameCount();
    const int clipChannels = clip.Channels();
    const double step = static_cast<double>(clip.SampleRate()) / OutputSampleRate();
    for (int frame = 0; frame < frames && !voice.finished; ++frame) {
        voice.gain = Approach(voice.gain, voice.target, rampStep);
        if (length == 0) {
            voice.finished = true;
            break;
        }
        if (voice.gain != 0.0f) {
            const auto first = static_cast<std::int64_t>(voice.cursor);
            const auto fraction = static_cast<float>(voice.cursor - static_cast<double>(first));
            // Across a loop's seam the next frame is the clip's first; at a clip's end it holds the last.
            const std::int64_t next = first + 1 < length ? first + 1 : (voice.loop ? 0 : first);
            float* target = out + static_cast<std::ptrdiff_t>(frame) * channels;
            for (int channel = 0; channel < channels; ++channel) {
                float value = 0.0f;
                if (clipChannels == 1 || channels > 1) {
                    const int from = clipChannels == 1 ? 0 : channel;
                    if (from < clipChannels) {
                        const float a = clip.Sample(first, from);
                        value = a + (clip.Sample(next, from) - a) * fraction;
                    }
                } else {
                    // Down to mono: the average of the clip's channels.
                    for (int c = 0; c < clipChannels; ++c) {
                        const float a = clip.Sample(first, c);
                        value += a + (clip.Sample(next, c) - a) * fraction;
                    }
                    value /= static_cast<float>(clipChannels);
                }
                target[channel] += value * voice.gain;
            }
        }
        voice.cursor += step;
        if (voice.cursor >= static_cast<double>(length)) {
            if (voice.loop) {
                voice.cursor = std::fmod(voice.cursor, static_cast<double>(length));
            } else {
                voice.finished = true;
            }
        }
    }
}

}  // namespace engine
