/*
 * Turns finger pushes on the slime into haptic pulses. Push and end events keep a fixed table with
 * one slot per touching finger, and LateUpdate sums the slots' energies once a frame to drive the
 * rhythm. A slot lasts from a finger's first push to its end event, so a finger that stops pushing
 * adds no energy but keeps its slot and last dent.
 */
#include "game/slime/SquishHaptics.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Haptics.h"

void SquishHaptics::Start() {
    if (!inputProvider || !meshDeformer)
        throw engine::EngineError("SquishHaptics has no inputProvider or meshDeformer.");
    inputProvider->OnFingerPush.Add<&SquishHaptics::OnFingerPush>(this);
    inputProvider->OnInputEnd.Add<&SquishHaptics::OnFingerEnd>(this);
}

SquishHaptics::Finger* SquishHaptics::Find(int finger) {
    for (Finger& entry : fingers)
        if (entry.id == finger) return &entry;
    return nullptr;
}

void SquishHaptics::OnFingerPush(int finger, engine::Vector3 point, engine::Vector3 movement) {
    Finger* entry = Find(finger);
    if (!entry) {
        // Id -1 marks a free slot; when none is left, the finger is ignored.
        entry = Find(-1);
        if (!entry) return;
        *entry = Finger{.id = finger};
        GetWorld().Get<engine::Haptics>().Pulse(landingStrength, landingMilliseconds);
    }
    const float deltaTime = GetTime().DeltaTime();
    const float speed = deltaTime > 0.0f ? engine::Vector2{movement.x, movement.y}.Magnitude() / deltaTime : 0.0f;
    entry->pushedThisFrame = true;
    entry->dent = meshDeformer->DisplacementNear(point);
    entry->energy = entry->dent * speed;
}

void SquishHaptics::OnFingerEnd(int finger) {
    Finger* entry = Find(finger);
    if (!entry) return;
    if (entry->dent >= snapBackDent) GetWorld().Get<engine::Haptics>().Pulse(snapBackStrength, snapBackMilliseconds);
    *entry = Finger{};
}

void SquishHaptics::LateUpdate() {
    float energy = 0.0f;
    for (Finger& entry : fingers) {
        if (entry.id < 0) continue;
        // A finger that stopped pushing (left the slime, rests over the interface) has let go.
        if (!entry.pushedThisFrame) entry.energy = 0.0f;
        energy += entry.energy;
        entry.pushedThisFrame = false;
    }
    const float share = engine::Mathf::Clamp01(energy / std::max(energyForFullRhythm, 1e-6f));
    rhythmPhase += GetTime().DeltaTime() * rhythmPerSecondAtFullEnergy * share;
    if (rhythmPhase < 1.0f) return;
    // Keeps the remainder, so pulses don't drift with frame length: at full share, 0.15 is gained
    // per 1/60 s frame. The cap stops a long frame from queuing many pulses.
    rhythmPhase = std::min(rhythmPhase - 1.0f, 1.0f);
    GetWorld().Get<engine::Haptics>().Pulse(rhythmStrength * share, rhythmMilliseconds);
}
