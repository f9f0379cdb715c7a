/*
 * Keeps the settings of a grain texture and tells the world's mixer when they change. Setters
 * bring numbers into range, store them and end in Changed, which registers the source with the
 * mixer on first use; the destructor unregisters it.
 */
#include "engine/audio/GrainSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/math/Mathf.h"
#include "engine/scene/World.h"

namespace engine {

GrainSource::~GrainSource() {
    if (mixer) mixer->Unregister(*this);
}

void GrainSource::SetGrains(std::span<const AudioClipRef> clips) {
    grainCount = 0;
    for (const AudioClipRef& clip : clips) {
        if (!clip || grainCount == MaxGrains) continue;
        grains[grainCount++] = clip;
    }
    // Clears slots left from a longer earlier set: going from five grains to two empties slots 2
    // to 4.
    std::fill(grains.begin() + static_cast<std::ptrdiff_t>(grainCount), grains.end(), nullptr);
    Changed();
}

void GrainSource::Set(float newVolume, float newPitch, float grainsPerSecond) {
    newVolume = Mathf::Clamp01(newVolume);
    newPitch = std::isfinite(newPitch) && newPitch > 0.0f ? newPitch : 1.0f;
    grainsPerSecond = std::isfinite(grainsPerSecond) ? std::max(grainsPerSecond, 0.0f) : 0.0f;
    // NaN was replaced above, so equal settings compare equal and a repeated call doesn't mark the
    // mixer.
    if (newVolume == volume && newPitch == pitch && grainsPerSecond == grainRate) return;
    volume = newVolume;
    pitch = newPitch;
    grainRate = grainsPerSecond;
    Changed();
}

void GrainSource::SetPan(float value) {
    value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    if (value == pan) return;
    pan = value;
    Changed();
}

void GrainSource::SetTexture(const LiquidTexture& value) {
    texture = value;
    Changed();
}

void GrainSource::SetMute(bool value) {
    if (value == mute) return;
    mute = value;
    Changed();
}

void GrainSource::OnDisable() {
    // Pitch, grains, pan and mute survive; volume and rate must be set again after enabling.
    Set(0.0f, pitch, 0.0f);
    SetTexture({});
}

AudioMixer& GrainSource::Mixer() {
    // Register has to set mixer, which is dereferenced next.
    if (!mixer) GetWorld().Get<AudioMixer>().Register(*this);
    return *mixer;
}

void GrainSource::Changed() { Mixer().MarkChanged(); }

}  // namespace engine
