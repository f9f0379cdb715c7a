/*
 * Gives each finger on the slime a slot holding the state of its sound, with slot i played by
 * voice source i. During the frame, pushes from the input find or claim a slot and note where and
 * how fast the finger moves; LateUpdate then turns the slots into volume, pitch, pan and texture
 * and hands them to the sources. A slot without a push since the last LateUpdate fades and is then
 * freed, so pushes have to arrive before LateUpdate for a voice to keep sounding.
 */
#include "game/slime/FingerVoices.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"

namespace {

using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

float Toward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void FingerVoices::Awake() {
    // LateUpdate walks slots and sources by the same index, so voiceSources must be filled before
    // this and keep its length.
    slots.assign(voiceSources.size(), Slot{});
    SelectionChannel::Instance().Subscribe<&FingerVoices::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected, this);
}

void FingerVoices::Start() {
    if (!inputProvider || !meshDeformer)
        throw engine::EngineError("FingerVoices has no inputProvider or meshDeformer.");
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
    // A selection can arrive before Start has checked the sources, hence the null test.
    for (engine::GrainSource* source : voiceSources)
        if (source) source->SetGrains(slime->soundData.grains);
}

// Picks a slot by preference: the finger's active one, its own fading one, a free one, then the
// quietest fading one. Returns null when other fingers hold all the voices; the push is then
// dropped, and the finger stays silent until a slot opens up.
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
    // The new slot takes what it needs from the old one before overwriting it. This also clears
    // releasing, so the next push finds it as the finger's active slot.
    if (taken) {
        // Its own voice goes on, squelching no more than it did: a frame without a push is no landing.
        const bool own = taken->finger == finger;
        *taken = Slot{.finger = finger, .landing = !own, .volume = own ? taken->volume : 0.0f, .pitch = restingPitch};
    }
    return taken;
}

void FingerVoices::OnFingerPush(int finger, engine::Vector3 point, engine::Vector3 movement) {
    Slot* slot = SlotFor(finger);
    if (!slot) return;
    const float deltaTime = GetTime().DeltaTime();
    slot->pushedThisFrame = true;
    slot->point = point;
    slot->pressure = PressureOf(finger);
    const engine::Vector3 local = meshDeformer->GetTransform().InverseTransformPoint(point);
    slot->pan = engine::Mathf::Clamp(local.x / panHalfWidth, -1.0f, 1.0f);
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
        // Release may just have freed this slot. Its source still gets one update, with zero
        // volume and an empty texture, as later frames skip free slots.
        const float volume = slot.finger < 0 ? 0.0f : slot.volume;
        engine::GrainSource& source = *voiceSources[i];
        source.Set(volume, slot.pitch, grainsPerSecondAtFullVolume * volume);
        source.SetPan(slot.pan);
        source.SetTexture(slot.finger < 0 ? engine::LiquidTexture{} : TextureOf(slot));
        slot.landing = false;
    }
}

const FingerContact* FingerVoices::ContactOf(int finger) const {
    for (const FingerContact& contact : meshDeformer->FingerContacts())
        if (contact.Finger == finger) return &contact;
    return nullptr;
}

void FingerVoices::Follow(Slot& slot, float deltaTime) const {
    const float energy = meshDeformer->DisplacementNear(slot.point) * slot.speed;
    // A finger pulling the slime out sounds while it stretches it, however slowly it moves.
    const FingerContact* contact = ContactOf(slot.finger);
    const float stretch = contact && contact->Pulling ? contact->Stretch : 0.0f;
    // The louder of the two counts, not their sum: with the defaults, a dent of 0.1 at speed 1.5
    // gives 0.15 / 0.3 = 0.5, while a full stretch gives 0.6, so the target is 0.6.
    const float target = engine::Mathf::Clamp01(std::max(energy / energyForFullVolume, stretchVolume * stretch));
    const float step = attackSeconds > 0.0f ? deltaTime / attackSeconds : 1.0f;
    slot.volume = Toward(slot.volume, target, step);
    slot.pitch = std::min(restingPitch + pitchPerSpeed * slot.speed, maxPitch);
}

engine::LiquidTexture FingerVoices::TextureOf(const Slot& slot) const {
    const float energy = slot.volume;
    // Reads the speed back from the pitch as 0 to 1, so a fading voice keeps the speed it last
    // followed. The lower bound avoids dividing by zero when maxPitch equals restingPitch.
    const float speed = engine::Mathf::Clamp01((slot.pitch - restingPitch) / std::max(maxPitch - restingPitch, 1e-3f));
    // The deformer's own reading of the finger where it has one: how deep the press eased in, how far a pull
    // stretches the slime, the touch's pressure.
    const FingerContact* contact = ContactOf(slot.finger);
    const float pressure = engine::Mathf::Clamp01(contact ? contact->Pressure : slot.pressure);
    const float stretch = contact && contact->Pulling ? engine::Mathf::Clamp01(contact->Stretch) : 0.0f;
    // A deeper dent pushes bigger bubbles out: they ring lower.
    const float dent = contact ? contact->PressDepth : meshDeformer->DisplacementNear(slot.point);
    const float landingSquelches = slot.landing ? 400.0f : 0.0f;
    // A dent of 0.5 halves the bubble pitch. Stretch weighs double in the tears: at volume 0.6 and
    // full stretch the default rate is 14 * (0.6 + 2) = 36.4 a second.
    return {.bubblesPerSecond = bubblesPerSecondAtFullVolume * energy,
            .bubblePitch = slot.pitch / (1.0f + 2.0f * dent),
            .friction = energy * (0.5f + 0.5f * pressure),
            .brightness = engine::Mathf::Clamp01(0.25f + 0.55f * speed + 0.4f * (pressure - 0.5f)),
            .cracklesPerSecond = cracklesPerSecondAtFullVolume * energy * (0.4f + 0.6f * speed),
            // Sticky strands tear as the slime is pulled out.
            .tearsPerSecond = tearsPerSecondAtFullVolume * (energy + 2.0f * stretch),
            .popsPerSecond = squelchesPerSecondAtFullVolume * energy + landingSquelches};
}

// A device that reports no pressure counts as the plain 0.5.
float FingerVoices::PressureOf(int finger) const {
    for (const engine::Touch& touch : GetWorld().GetInput().Touches())
        if (touch.fingerId == finger) return touch.pressure > 0.0f ? touch.pressure : 0.5f;
    return 0.5f;
}

void FingerVoices::Release(Slot& slot, float deltaTime) const {
    const float seconds = std::min(releaseSeconds, MaxReleaseSeconds);
    if (!slot.releasing) {
        // With no release time the volume drops to zero first, so the division below is skipped
        // and the slot is freed in this same call.
        if (!(seconds > 0.0f)) slot.volume = 0.0f;
        // Linear from where it is to silence within the release time, however loud it was.
        slot.releasing = true;
        // Fixed once, when the fade starts: a volume of 0.7 over 0.35 s falls by 2 a second.
        slot.releasePerSecond = slot.volume > 0.0f ? slot.volume / seconds : 0.0f;
    }
    slot.volume = std::max(slot.volume - slot.releasePerSecond * deltaTime, 0.0f);
    if (slot.volume == 0.0f) slot = Slot{};
}

std::vector<FingerVoices::Voice> FingerVoices::Voices() const {
    std::vector<Voice> voices;
    for (const Slot& slot : slots)
        if (slot.finger >= 0) voices.push_back({slot.finger, slot.volume, slot.pitch, slot.pan});
    std::sort(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) { return a.finger < b.finger; });
    return voices;
}
