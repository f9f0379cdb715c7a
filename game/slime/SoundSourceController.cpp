#include "game/slime/SoundSourceController.h"

#include "engine/scene/EngineError.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"

namespace {

using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

}  // namespace

void SoundSourceController::Awake() {
    audioSource = audioSourceHolder ? audioSourceHolder->GetComponent<engine::AudioSource>() : nullptr;
    if (!audioSource) throw engine::EngineError("SoundSourceController: audioSourceHolder has no AudioSource.");
    audioSource->SetVolume(0.0f);
    SelectionChannel::Instance().Subscribe<&SoundSourceController::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected,
                                                                                    this);
}

void SoundSourceController::Start() {
    if (!inputProvider) throw engine::EngineError("SoundSourceController has no inputProvider.");
    inputProvider->OnInput.Add<&SoundSourceController::OnMovement>(this);
    inputProvider->OnInputEnd.Add<&SoundSourceController::OnStopped>(this);
    inputProvider->OnInputNotRecognized.Add<&SoundSourceController::OnStopped>(this);
}

void SoundSourceController::OnDestroy() {
    SelectionChannel::Instance().UnSubscribe<&SoundSourceController::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected,
                                                                                      this);
}

bool SoundSourceController::isInputValid(engine::Vector3 input) const {
    return 100.0f * engine::Vector2{input.x, input.y}.Magnitude() >= recognizableInputTreshold;
}

void SoundSourceController::OnMovement(engine::Vector3 input) {
    if (!audioSource) return;
    if (!isInputValid(input)) {
        if (audioSource->IsPlaying()) StopSounds();
        return;
    }
    // The pointer's screen pixels serve as the source's world position.
    audioSource->GetTransform().SetPosition(GetWorld().GetInput().MousePosition());
    if (audioSource->IsPlaying()) return;  // looping or fading out: left alone
    StopFades();
    StartFadeIn();
    audioSource->SetLoop(true);
    audioSource->SetTime(0.0f);
    audioSource->Play();
}

void SoundSourceController::OnStopped(int) { StopSounds(); }

void SoundSourceController::StopSounds() {
    // Off means a fade-out already runs, or the sound never started.
    if (!audioSource || !audioSource->Loop()) return;
    StopFades();
    audioSource->SetLoop(false);
    StartFadeOut();
}

void SoundSourceController::OnSlimeSelected(const std::string& id) {
    const engine::AudioClipRef clip = GameController::GetSlimeDataWithId(id)->soundData.sound;
    if (!clip || !audioSource) return;
    // A fade-in already running goes on: it and this fade-out may both write the volume for a while.
    StartFadeOut();
    audioSource->SetLoop(false);
    audioSource->SetClip(clip);
}

void SoundSourceController::StartFadeIn() {
    fadeIn.Start(audioSource->Volume(), fadeInSoundSpeed, GetTime().FrameCount());
    // Ends below 1: the last value written is the last one under it.
    if (fadeIn.Volume() < 1.0f) {
        audioSource->SetVolume(fadeIn.Volume());
    } else {
        fadeIn.Stop();
    }
}

void SoundSourceController::StartFadeOut() {
    fadeOut.Start(audioSource->Volume(), -fadeOutSoundSpeed, GetTime().FrameCount());
    if (fadeOut.Volume() >= 0.0f) audioSource->SetVolume(fadeOut.Volume());
}

void SoundSourceController::StopFades() {
    fadeIn.Stop();
    fadeOut.Stop();
}

void SoundSourceController::LateUpdate() {
    if (!audioSource) return;
    const float deltaTime = GetTime().DeltaTime();
    const int frame = GetTime().FrameCount();
    if (fadeIn.Advance(deltaTime, frame)) {
        if (fadeIn.Volume() < 1.0f) {
            audioSource->SetVolume(fadeIn.Volume());
        } else {
            fadeIn.Stop();
        }
    }
    if (fadeOut.Advance(deltaTime, frame)) {
        // The negative value is never written, so the next fade-in starts from the last one at or above 0.
        if (fadeOut.Volume() >= 0.0f) {
            audioSource->SetVolume(fadeOut.Volume());
        } else {
            fadeOut.Stop();
            audioSource->Stop();
        }
    }
}
