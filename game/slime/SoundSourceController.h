#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/slime/MeshDeformerInput.h"
#include "game/slime/VolumeFade.h"

// Plays the selected slime's squish sound while a finger drags across the slime: a large enough movement starts
// the looping sound with a fade-in; a resting or lifted finger, or a touch on the user interface, fades it out
// and stops it. The source's loop flag records whether the sound is wanted: on from a start until the next
// fade-out. Selecting a slime fades out and takes that slime's clip.
class SoundSourceController : public engine::Component {
public:
    // The object whose audio source plays the squish sound.
    engine::GameObject* audioSourceHolder = nullptr;
    // Volume removed, or added, per second of frame time.
    float fadeOutSoundSpeed = 1.0f;
    float fadeInSoundSpeed = 1.0f;
    // The least movement that counts as squishing, compared with 100 times the movement's length in x-y.
    float recognizableInputTreshold = 0.2f;
    MeshDeformerInput* inputProvider = nullptr;

    // Begins the fade-out when the sound is looping.
    void StopSounds();
    bool isInputValid(engine::Vector3 input) const;

protected:
    void Awake() override;
    void Start() override;
    // Where a routine would resume: after every Update.
    void LateUpdate() override;
    // The event bus outlives the scene, so a controller that goes takes its handler with it.
    void OnDestroy() override;

private:
    void OnMovement(engine::Vector3 input);
    void OnStopped(int ignored);
    void OnSlimeSelected(const std::string& id);
    void StartFadeIn();
    void StartFadeOut();
    void StopFades();

    engine::AudioSource* audioSource = nullptr;
    // Each fade keeps its own running volume, read from the source once when it starts; the two may run at once
    // (a selection during a fade-in), the fade-out writing last.
    VolumeFade fadeIn;
    VolumeFade fadeOut;
};
