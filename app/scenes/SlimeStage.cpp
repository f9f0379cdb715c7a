/*
 * Builds the camera, the slime and its sounds, and wires their components to one another through
 * plain pointers. The order follows those links: the camera precedes the touch input that aims
 * through it, the deformer precedes the input that drives it, and both sound objects come last
 * because they read the input. Shape, scale and sound figures come from the scene's tuning, while
 * the starting view and the slime's place are fixed here. The returned stage only points at
 * objects that live in the world.
 */
#include "app/scenes/SlimeStage.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/GrainSource.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "game/slime/FingerVoices.h"
#include "game/slime/MaterialsController.h"
#include "game/slime/MeshDeformer.h"
#include "game/slime/MeshDeformerInput.h"
#include "game/slime/SoundSourceController.h"

namespace squish {
namespace {

// The camera looks along +z at the slime from ten units away; the slime sits a little above the middle, in the
// room the interface leaves it between the top bar and the carousel.
constexpr engine::Vector3 CameraPosition{0.0f, 0.0f, -10.0f};
constexpr engine::Vector3 SlimePosition{0.0f, 0.35f, 0.0f};

engine::Camera& BuildCamera(engine::World& world) {
    engine::GameObject& object = world.CreateGameObject("MainCamera");
    object.GetTransform().SetPosition(CameraPosition);
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    // The full vertical angle. Ten units away the view reaches 10 * tan(20 degrees), about 3.64
    // units, above and below the middle, so the slime's 0.35 lifts it by roughly a tenth of that.
    // A ScreenFit given this camera replaces the angle to suit the window.
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 100.0f;
    camera.backgroundColor = {0.99f, 0.90f, 0.95f, 1.0f};
    return camera;
}

FingerVoices& BuildFingerVoices(engine::World& world, const FingerVoicesFile& tuning, MeshDeformerInput& input,
                                MeshDeformer& deformer) {
    engine::GameObject& object = world.CreateGameObject("FingerVoices");
    auto& voices = object.AddComponent<FingerVoices>();
    voices.inputProvider = &input;
    voices.meshDeformer = &deformer;
    // Each voice gets a source on a child object of its own; a count of zero or less leaves the
    // list empty.
    for (int i = 0; i < tuning.voices; ++i)
        voices.voiceSources.push_back(
            &world.CreateGameObject("FingerVoice", &object.GetTransform()).AddComponent<engine::GrainSource>());
    voices.energyForFullVolume = tuning.energyForFullVolume;
    voices.attackSeconds = tuning.attackSeconds;
    voices.releaseSeconds = tuning.releaseSeconds;
    voices.restingPitch = tuning.restingPitch;
    voices.pitchPerSpeed = tuning.pitchPerSpeed;
    voices.maxPitch = tuning.maxPitch;
    voices.grainsPerSecondAtFullVolume = tuning.grainsPerSecondAtFullVolume;
    return voices;
}

}  // namespace

SlimeStage SlimeStage::Build(SceneContext& scene, engine::EventSystem& eventSystem) {
    engine::World& world = scene.world;
    const SlimeMeshFile& mesh = scene.tuning.slimeMesh;
    SlimeStage stage;
    stage.camera = &BuildCamera(world);

    engine::GameObject& slime = world.CreateGameObject("Slime");
    slime.GetTransform().SetPosition(SlimePosition);
    slime.GetTransform().SetLocalScale(engine::Vector3::One() * mesh.scale);
    auto& filter = slime.AddComponent<engine::MeshFilter>();
    // The filter has its mesh before the collider and the deformer are added, so neither can meet
    // an empty filter.
    filter.SetSharedMesh(std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build(mesh.shape)));
    stage.renderer = &slime.AddComponent<engine::MeshRenderer>();
    stage.renderer->castsContactShadow = true;
    slime.AddComponent<engine::MeshCollider>();
    stage.deformer = &slime.AddComponent<MeshDeformer>();
    stage.deformer->meshFilter = &filter;
    stage.appearance = &slime.AddComponent<MaterialsController>();
    stage.appearance->meshRenderer = stage.renderer;
    stage.appearance->idOfFirstSlime = scene.tuning.idOfFirstSlime;
    // This link has to wait until here, since the deformer is made before the appearance component
    // it points to.
    stage.deformer->materialsController = stage.appearance;

    stage.input = &slime.AddComponent<MeshDeformerInput>();
    stage.input->meshDeformer = stage.deformer;
    stage.input->forceOffset = mesh.forceOffset;
    // The camera the stage hands out is also the one the input aims through; replacing one means
    // replacing the other.
    stage.input->targetCamera = stage.camera;
    stage.input->eventSystem = &eventSystem;

    engine::GameObject& sound = world.CreateGameObject("SquishSound");
    stage.squishSource = &sound.AddComponent<engine::AudioSource>();
    stage.squishSound = &sound.AddComponent<SoundSourceController>();
    // The holder is the object that carries both the audio source and this controller, so the two
    // must stay together.
    stage.squishSound->audioSourceHolder = &sound;
    stage.squishSound->inputProvider = stage.input;
    stage.squishSound->fadeInSoundSpeed = scene.tuning.squishSound.fadeInSoundSpeed;
    stage.squishSound->fadeOutSoundSpeed = scene.tuning.squishSound.fadeOutSoundSpeed;
    stage.squishSound->recognizableInputTreshold = scene.tuning.squishSound.recognizableInputTreshold;
    // Input and deformer are dereferenced here, so both must have been set by now.
    stage.fingerVoices = &BuildFingerVoices(world, scene.tuning.fingerVoices, *stage.input, *stage.deformer);
    return stage;
}

}  // namespace squish
