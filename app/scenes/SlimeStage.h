#pragma once

#include "app/scenes/SceneContext.h"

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
// appearance switcher, and the squish sound on an audio source of its own.
struct SlimeStage {
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    MeshDeformer* deformer = nullptr;
    MeshDeformerInput* input = nullptr;
    MaterialsController* appearance = nullptr;
    SoundSourceController* squishSound = nullptr;
    engine::AudioSource* squishSource = nullptr;

    static SlimeStage Build(SceneContext& scene, engine::EventSystem& eventSystem);
};

}  // namespace squish
