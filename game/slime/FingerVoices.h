#pragma once

#include <string>
#include <vector>

#include "engine/audio/GrainSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/slime/FingerContact.h"
#include "game/slime/MeshDeformer.h"
#include "game/slime/MeshDeformerInput.h"

// A voice for every finger that squishes the slime, beside the squish loop (which it leaves alone). A voice's
// loudness follows the energy its finger puts in, the dent under the finger times the finger's speed, and its
// pitch follows the speed; the grains it plays are the selected slime's. Under the grains each voice
// synthesizes wet slime (see engine::LiquidTexture): bubbles whose rate follows the energy and whose size the
// dent, friction and crackle that brighten with speed and pressure, sticky tears that come with the energy and
// with a pull's stretch, and a squelch where a finger lands. Dent, stretch and pressure are the deformer's
// FingerContacts where it reports the finger. A voice sits in stereo where its finger is across the slime. A finger
// that lifts, or leaves the slime, lets its voice fade out over releaseSeconds at most. As many fingers sound at once
// as there are voice sources; past that, a new finger takes over the quietest voice that is fading out, if any.
class FingerVoices : public engine::Component {
public:
    static constexpr float MaxReleaseSeconds = 0.5f;

    struct Voice {
        int finger = 0;
        // The voice's own gain 0..1, before the Sound setting's mute.
        float volume = 0.0f;
        // Playback rate of its grains; 1 plays them as synthesized.
        float pitch = 1.0f;
        // Its stereo position, -1 left to 1 right: where its finger is across the slime.
        float pan = 0.0f;
    };

    MeshDeformerInput* inputProvider = nullptr;
    MeshDeformer* meshDeformer = nullptr;
    // One grain source per voice, made with the scene.
    std::vector<engine::GrainSource*> voiceSources;
    // Dent depth (local units) times finger speed (world units a second) that sounds at full volume.
    float energyForFullVolume = 0.3f;
    // How fast the volume follows the energy: the time to rise from silence to full, or fall back.
    float attackSeconds = 0.04f;
    float releaseSeconds = 0.35f;  // at most MaxReleaseSeconds
    // Pitch of a resting finger, and the rise per world unit a second of its speed, up to maxPitch.
    float restingPitch = 0.8f;
    float pitchPerSpeed = 0.15f;
    float maxPitch = 2.0f;
    // Grains a second at full volume; fewer as it falls.
    float grainsPerSecondAtFullVolume = 70.0f;
    // Local units from the slime's centre, either way, at which a voice is fully to one side.
    float panHalfWidth = 1.2f;
    // The wet texture at full volume: bubbles, crackles and tears a second, and the squelches of a finger that
    // keeps working the slime (a landing finger always squelches).
    float bubblesPerSecondAtFullVolume = 260.0f;
    float cracklesPerSecondAtFullVolume = 420.0f;
    float tearsPerSecondAtFullVolume = 14.0f;
    float squelchesPerSecondAtFullVolume = 2.5f;
    // The volume of a pulling finger at the slime's pull limit, moving or not.
    float stretchVolume = 0.6f;

    // Fingers touching the slime and voices still fading out, sorted by finger.
    std::vector<Voice> Voices() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // The event bus outlives the scene, so the voices take their handler with them.
    void OnDestroy() override;

private:
    struct Slot {
        int finger = -1;  // -1: free
        bool pushedThisFrame = false;
        bool landing = true;  // its first frame on the slime
        bool releasing = false;
        float releasePerSecond = 0.0f;
        engine::Vector3 point{};
        float speed = 0.0f;
        float volume = 0.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        float pressure = 0.5f;
    };

    void OnFingerPush(int finger, engine::Vector3 point, engine::Vector3 movement);
    void OnSlimeSelected(const std::string& id);
    Slot* SlotFor(int finger);
    void Follow(Slot& slot, float deltaTime) const;
    void Release(Slot& slot, float deltaTime) const;
    engine::LiquidTexture TextureOf(const Slot& slot) const;
    const FingerContact* ContactOf(int finger) const;
    float PressureOf(int finger) const;

    std::vector<Slot> slots;
};
