/*
 * Gives each pushing finger a slot and turns its movement into the volume, pitch and grain rate of
 * the grain source at the same index. OnFingerPush only records where and how fast a finger moved;
 * LateUpdate then goes through the slots once a frame. A slot pushed since the last pass goes
 * through Follow, any other occupied one through Release, so a voice sounds only as long as pushes
 * keep coming in.
 */
#include "game/slime/FingerVoices.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/Time.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/GameController.h"

namespace {

using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

// Moves by at most step and stops at the target: from 0.9 towards 0.5 by 0.3 gives 0.6, then 0.5.
float Toward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void FingerVoices::Awake() {
    slots.assign(voiceSources.size(), Slot{});
    SelectionChannel::Instance().Subscribe<&FingerVoices::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected, this);
}

void FingerVoices::Start() {
    if (!inputProvider || !meshDeformer)
        throw engine::EngineError("FingerVoices has no inputProvider or meshDeformer.");
    // LateUpdate uses the sources without a null check, so a missing one has to stop here.
    for (engine::GrainSource* source : voiceSources)
        if (!source) throw engine::EngineError("FingerVoices: a voice source is missing.");
    inputProvider->OnFingerPush.Add<&FingerVoices::OnFingerPush>(this);
}

void FingerVoices::OnDestroy() {
    SelectionChannel::Instance().UnSubscribe<&FingerVoices::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected, this);
}

void FingerVoices::OnSlimeSelected(const std::string& id) {
    const SlimeDataRef slime = GameController::GetSlimeDataWithId(id);
    if (!slime) return;
    for (engine::GrainSource* source : voiceSources)
        if (source) source->SetGrains(slime->soundData.grains);
}

// Order of choice: the finger's live slot, its own fading slot, a free slot, the quietest fading
// one. Returns null when other fingers hold every slot, and that push is dropped.
FingerVoices::Slot* FingerVoices::SlotFor(int finger) {
    Slot* free = nullptr;
    Slot* quietestFading = nullptr;
    for (Slot& slot : slots) {
        if (slot.finger == finger && !slot.releasing) return &slot;
        if (slot.finger < 0 && !free) free = &slot;
        if (slot.releasing && (!quietestFading || slot.volume < quietestFading->volume)) quietestFading = &slot;
    }
    Slot* taken = free ? free : quietestFading;
    // A finger landing again on its own fading voice takes it over from where it is, without a jump.
    for (Slot& slot : slots)
        if (slot.finger == finger && slot.releasing) taken = &slot;
    if (taken) {
        // Only the finger's own fading voice keeps its volume; a slot taken from another finger
        // starts from silence. The fresh Slot also ends the release.
        const float volume = taken->finger == finger ? taken->volume : 0.0f;
        *taken = Slot{.finger = finger, .volume = volume, .pitch = restingPitch};
    }
    return taken;
}

void FingerVoices::OnFingerPush(int finger, engine::Vector3 point, engine::Vector3 movement) {
    Slot* slot = SlotFor(finger);
    if (!slot) return;
    const float deltaTime = GetTime().DeltaTime();
    slot->pushedThisFrame = true;
    slot->point = point;
    // Depth movement is left out. Moving (0.3, 0.4) in 0.02 s gives 0.5 / 0.02 = 25; a zero-length
    // frame counts as no speed.
    slot->speed = deltaTime > 0.0f ? engine::Vector2{movement.x, movement.y}.Magnitude() / deltaTime : 0.0f;
}

void FingerVoices::LateUpdate() {
    const float deltaTime = GetTime().DeltaTime();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (slot.finger < 0) continue;
        if (slot.pushedThisFrame) {
            Follow(slot, deltaTime);
        } else {
            Release(slot, deltaTime);
        }
        slot.pushedThisFrame = false;
        const float volume = slot.finger < 0 ? 0.0f : slot.volume;
        // A voice that Release has just ended still gets this call, with zero volume and grain
        // rate; from the next frame its slot is skipped.
        voiceSources[i]->Set(volume, slot.pitch, grainsPerSecondAtFullVolume * volume);
    }
}

void FingerVoices::Follow(Slot& slot, float deltaTime) const {
    // With the default settings, a dent of 0.1 at speed 1.5 gives 0.15, half of
    // energyForFullVolume, so the target is 0.5. A 0.01 s frame moves the volume by 0.25, reaching
    // it from silence in two frames.
    const float energy = meshDeformer->DisplacementNear(slot.point) * slot.speed;
    const float target = engine::Mathf::Clamp01(energy / energyForFullVolume);
    const float step = attackSeconds > 0.0f ? deltaTime / attackSeconds : 1.0f;
    slot.volume = Toward(slot.volume, target, step);
    slot.pitch = std::min(restingPitch + pitchPerSpeed * slot.speed, maxPitch);
}

void FingerVoices::Release(Slot& slot, float deltaTime) const {
    const float seconds = std::min(releaseSeconds, MaxReleaseSeconds);
    if (!slot.releasing) {
        if (!(seconds > 0.0f)) slot.volume = 0.0f;
        // Linear from where it is to silence within the release time, however loud it was.
        slot.releasing = true;
        // Fixed once, on the first frame without a push: 0.7 over 0.35 s falls by 2 per second. A
        // release time of zero has already set the volume to zero, which avoids the division.
        slot.releasePerSecond = slot.volume > 0.0f ? slot.volume / seconds : 0.0f;
    }
    slot.volume = std::max(slot.volume - slot.releasePerSecond * deltaTime, 0.0f);
    // The clamp above ends at exactly zero, so this comparison is reached and frees the slot.
    if (slot.volume == 0.0f) slot = Slot{};
}

std::vector<FingerVoices::Voice> FingerVoices::Voices() const {
    std::vector<Voice> voices;
    for (const Slot& slot : slots)
        if (slot.finger >= 0) voices.push_back({slot.finger, slot.volume, slot.pitch});
    std::sort(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) { return a.finger < b.finger; });
    return voices;
}
