#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/LiquidTexture.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixer;

// A texture of short sounds (grains) scattered in time: while its grain rate is above zero, the mixer starts one
// of the grains, picked at random, on average that many times a second, each at the source's volume and
// playing at its pitch. The mixer places every grain at its own sample, so the texture does not follow the
// frame rate; a grain already sounding follows later volume changes and plays out at the pitch it started
// with. Beside the grains the mixer synthesizes the source's liquid texture (bubbles, friction, crackle, tears,
// squelches) at its volume. In stereo the source sits at its pan, with constant power. Disabling the component
// silences it.
class GrainSource : public Component {
public:
    static constexpr std::size_t MaxGrains = 8;

    ~GrainSource() override;

    // Up to MaxGrains clips; the rest are ignored.
    void SetGrains(std::span<const AudioClipRef> clips);
    std::span<const AudioClipRef> Grains() const { return {grains.data(), grainCount}; }

    // Volume 0..1, pitch as a playback rate (1 plays a grain as recorded), grain rate in grains a second; set
    // together, as a voice changes all three every frame.
    void Set(float volume, float pitch, float grainsPerSecond);
    float Volume() const { return volume; }
    float Pitch() const { return pitch; }
    float GrainRate() const { return grainRate; }
    // -1 left to 1 right.
    void SetPan(float value);
    float Pan() const { return pan; }
    void SetTexture(const LiquidTexture& value);
    const LiquidTexture& Texture() const { return texture; }
    // Muted sources start no grains, and those sounding fade out.
    bool Mute() const { return mute; }
    void SetMute(bool value);

protected:
    void OnDisable() override;

private:
    friend class AudioMixer;

    AudioMixer& Mixer();
    void Changed();

    std::array<AudioClipRef, MaxGrains> grains{};
    std::size_t grainCount = 0;
    float volume = 0.0f;
    float pitch = 1.0f;
    float grainRate = 0.0f;
    float pan = 0.0f;
    LiquidTexture texture;
    bool mute = false;

    AudioMixer* mixer = nullptr;
    std::uint64_t mixerId = 0;
};

}  // namespace engine
