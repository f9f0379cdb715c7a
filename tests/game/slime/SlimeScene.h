#pragma once

#include <memory>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "engine/scene/World.h"
#include "game/catalogue/SlimeData.h"
#include "game/slime/MeshDeformer.h"
#include "game/slime/MeshDeformerInput.h"

namespace squish::testing {

// A soft slime of 4 x 4 world units (a 2 x 2 local mesh at scale 2) facing a perspective camera ten units in
// front of it, with its collider, deformer and touch input, the way the game scene wires them.
struct SlimeScene {
    explicit SlimeScene(engine::SlimeMeshSettings settings = {.columns = 21, .rows = 21, .depth = 0.25f})
        : restMesh(std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build(settings))) {}

    // Adds the objects to the world; call from a scene builder.
    void Build(engine::World& world) {
        engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        slime = &world.CreateGameObject("Slime");
        slime->GetTransform().SetLocalScale({2, 2, 2});
        filter = &slime->AddComponent<engine::MeshFilter>();
        filter->SetSharedMesh(restMesh);
        renderer = &slime->AddComponent<engine::MeshRenderer>();
        slime->AddComponent<engine::MeshCollider>().SetSharedMesh(restMesh);
        deformer = &slime->AddComponent<MeshDeformer>();
        deformer->meshFilter = filter;
        input = &slime->AddComponent<MeshDeformerInput>();
        input->meshDeformer = deformer;
        input->targetCamera = camera;
    }

    // The screen pixel that shows a world point.
    engine::Vector2 Pixel(engine::Vector3 world) const { return camera->WorldToScreenPoint(world).XY(); }
    engine::Vector2 PixelOnSlime(float x, float y) const {
        return Pixel(slime->GetTransform().TransformPoint({x, y, 0}));
    }

    const engine::Mesh& DrawnMesh() const { return *filter->SharedMesh(); }

    std::shared_ptr<engine::Mesh> restMesh;
    engine::Camera* camera = nullptr;
    engine::GameObject* slime = nullptr;
    engine::MeshFilter* filter = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    MeshDeformer* deformer = nullptr;
    MeshDeformerInput* input = nullptr;
};

// Parameters in the range of the designers' slimes.
inline Slime TestSlime(bool useDirection = false) {
    return {.material = nullptr,
            .force = 30,
            .springForce = 60,
            .damping = 5,
            .maxDistanceBetweenVertexes = 0.8f,
            .bumpiness = 0.6f,
            .maxSlimeSpeed = 1,
            .minSlimeSpeed = 0.25f,
            .useDirection = useDirection};
}

// The test slime's springs with a body in the range of the shipped slimes': a 3 Hz wobble. A finger grabs at once
// (grabSeconds 0); tests of the hold before a grab set their own.
inline Slime BodySlime() {
    Slime slime = TestSlime();
    slime.pressDepth = 0.14f;
    slime.pressSeconds = 0.08f;
    slime.bodyStiffness = 355.0f;
    slime.bodyDamping = 5.0f;
    slime.bulge = 2.5f;
    slime.ripple = 3000.0f;
    slime.flick = 30.0f;
    slime.pullLimit = 0.6f;
    slime.pullRadius = 1.4f;
    slime.thinning = 0.15f;
    return slime;
}

// A catalogue entry with just what the slime scene reads.
inline SlimeDataRef CatalogueEntry(const std::string& id, Slime slime, engine::AudioClipRef sound = nullptr) {
    auto entry = std::make_shared<SlimeData>();
    entry->idData.id = id;
    entry->slime = std::move(slime);
    entry->soundData.sound = std::move(sound);
    return entry;
}

inline engine::MaterialRef NamedMaterial(const std::string& name) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    return material;
}

}  // namespace squish::testing
