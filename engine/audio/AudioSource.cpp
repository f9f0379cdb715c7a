/*
 * Keeps one source's playback state on the game's clock, independent of what the device has
 * played. The position is not ticked: it is the anchor position plus the time since the anchor
 * clock, and Settle moves both to now before a change that affects it. Changed then marks the
 * mixer, registering the source on first use. A new generation makes the mixer restart the main
 * voice; a new stop generation ends its one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/math/Mathf.h"
#include "engine/scene/World.h"

namespace engine {

AudioSource::~AudioSource() {
    if (mixer) mixer->Unregister(*this);
}

void AudioSource::SetClip(AudioClipRef value) {
    if (value == clip) return;
    Settle();
    clip = std::move(value);
    if (!clip) playing = false;
    // The position carries over to the new clip, cut to its length.
    anchorPosition = std::min(anchorPosition, ClipLength());
    if (playing) ++generation;
    Changed();
}

void AudioSource::SetVolume(float value) {
    value = Mathf::Clamp01(value);
    if (value == volume) return;
    volume = value;
    Changed();
}

void AudioSource::SetLoop(bool value) {
    if (value == loop) return;
    // Settled first: the position so far counts under the old setting.
    Settle();
    loop = value;
    Changed();
}

void AudioSource::SetMute(bool value) {
    if (value == mute) return;
    mute = value;
    Changed();
}

float AudioSource::Time() const {
    bool stillPlaying = false;
    return static_cast<float>(PositionAt(Clock(), stillPlaying));
}

void AudioSource::SetTime(float seconds) {
    Settle();
    anchorPosition = std::clamp(static_cast<double>(seconds), 0.0, ClipLength());
    if (playing) ++generation;
    Changed();
}

bool AudioSource::IsPlaying() const {
    bool stillPlaying = false;
    PositionAt(Clock(), stillPlaying);
    return stillPlaying;
}

void AudioSource::Play() {
    if (!clip) return;
    Settle();
    // Playing again while playing restarts; otherwise playback begins at the anchor, which SetTime
    // may have moved.
    if (playing) anchorPosition = 0.0;
    playing = true;
    ++generation;
    Changed();
}

void AudioSource::Stop() {
    Settle();
    // An idle source returns here, so disabling one that was never used does not register it.
    if (!playing && oneShots.empty() && anchorPosition == 0.0) return;
    playing = false;
    anchorPosition = 0.0;
    oneShots.clear();
    ++stopGeneration;
    Changed();
}

void AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!oneShot) return;
    Settle();
    oneShots.push_back({Mixer().NextOneShotId(), std::move(oneShot), std::max(volumeScale, 0.0f), Clock()});
    Changed();
}

void AudioSource::OnDisable() { Stop(); }

double AudioSource::Clock() const { return GetTime().UnscaledTime(); }

double AudioSource::ClipLength() const { return clip ? clip->Length() : 0.0; }

double AudioSource::PositionAt(double now, bool& stillPlaying) const {
    stillPlaying = playing;
    if (!playing) return anchorPosition;
    const double length = ClipLength();
    const double position = anchorPosition + (now - anchorClock);
    // From 1.5 s, 2 s later in a 3 s clip, a loop is at 0.5 s; without loop it has stopped at 0.
    if (loop) return length > 0.0 ? std::fmod(position, length) : 0.0;
    if (position < length) return position;
    // A clip that ran out stops and rewinds, as if stopped at its end.
    stillPlaying = false;
    return 0.0;
}

void AudioSource::Settle() {
    const double now = Clock();
    // The playing field is both read and written through the reference, which works because
    // PositionAt tests it before clearing it.
    anchorPosition = PositionAt(now, playing);
    anchorClock = now;
    std::erase_if(oneShots, [now](const OneShot& shot) { return now - shot.startClock >= shot.clip->Length(); });
}

AudioMixer& AudioSource::Mixer() {
    if (!mixer) GetWorld().Get<AudioMixer>().Register(*this);
    return *mixer;
}

void AudioSource::Changed() { Mixer().MarkChanged(); }

}  // namespace engine
