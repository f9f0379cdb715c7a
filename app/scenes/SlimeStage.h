#pragma once

#include "app/scenes/SceneContext.h"

class FingerVoices;
class MeshDeformer;
class MeshDeformerInput;
class MaterialsController;
class SoundSourceController;

namespace engine {
class AudioSource;
class Camera;
class EventSystem;
class MeshRenderer;
}  // namespace engine

namespace squish {

// The slime where the user looks: its camera, the soft mesh with renderer, collider, deformer, touch input and
// appearance switcher, the squish sound on an audio source of its own and the finger voices on grain sources.
struct SlimeStage {
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    MeshDeformer* deformer = nullptr;
    MeshDeformerInput* input = nullptr;
    MaterialsController* appearance = nullptr;
    SoundSourceController* squishSound = nullptr;
    engine::AudioSource* squishSource = nullptr;
    FingerVoices* fingerVoices = nullptr;

    static SlimeStage Build(SceneContext& scene, engine::EventSystem& eventSystem);
};

}  // namespace squish
