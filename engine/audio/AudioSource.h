#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixer;

// Plays a clip into the world's mixer. Playback runs on the audio clock (the world's unscaled time): the
// position and IsPlaying advance with the frames whether or not a device pulls the sound, and a non-looping
// clip stops playing at its end. Disabling the component stops it.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipRef& Clip() const { return clip; }
    // While playing, playback goes on in the new clip from the same position; no clip stops it.
    void SetClip(AudioClipRef value);
    float Volume() const { return volume; }
    // Clamped to 0..1.
    void SetVolume(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    // Muted sources are silent but keep playing.
    bool Mute() const { return mute; }
    void SetMute(bool value);

    // Playback position in seconds.
    float Time() const;
    // Clamped to the clip's length.
    void SetTime(float seconds);
    bool IsPlaying() const;

    // Starts the clip from the current position, or from the start when it is already playing.
    void Play();
    // Stops the clip and the one-shots and rewinds.
    void Stop();
    // Plays a clip once over whatever the source plays, at the source's volume times volumeScale, muted with it.
    void PlayOneShot(AudioClipRef oneShot, float volumeScale = 1.0f);

protected:
    void OnDisable() override;

private:
    friend class AudioMixer;

    struct OneShot {
        std::uint64_t id;
        AudioClipRef clip;
        float volumeScale;
        double startClock;
    };

    double Clock() const;
    double ClipLength() const;
    // Position and playing as of the given clock, without changing anything.
    double PositionAt(double now, bool& playing) const;
    // Re-anchors playback at the current clock and drops finished one-shots, so a change starts from here.
    void Settle();
    AudioMixer& Mixer();
    void Changed();

    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;

    bool playing = false;
    double anchorPosition = 0.0;
    double anchorClock = 0.0;
    // Bumped by every jump in playback (play, seek, new clip) and by every stop, so the mixer can tell a new
    // start from the same one continuing.
    std::uint32_t generation = 0;
    std::uint32_t stopGeneration = 0;
    std::vector<OneShot> oneShots;

    AudioMixer* mixer = nullptr;
    std::uint64_t mixerId = 0;
};

}  // namespace engine
