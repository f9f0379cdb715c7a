// Cost of rendering one frame on the machine's GL (a software renderer on these machines) at the phone's
// 1080 x 1920: a frame with the slime (its contact shadow too), whose 65,536 vertices are uploaded again as a
// squished slime's are, against the same frame with the slime at rest (drawn, not uploaded) and against an empty
// frame, in the same run. The time is wall-clock up to the GPU's end of the frame, since a software renderer draws
// on threads of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/backend/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/World.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

struct Scene {
    explicit Scene(int vertices) {
        world.RegisterScene("bench", [&](engine::World& w) {
            engine::GameObject& camera = w.CreateGameObject("camera");
            camera.GetTransform().SetPosition({0, 0, -10});
            camera.AddComponent<engine::Camera>();
            if (vertices == 0) return;
            const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices))));
            mesh = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build(
                {.columns = side, .rows = side, .width = 6, .height = 6, .depth = 1.0f, .roundness = 0.8f}));
            auto material = std::make_shared<engine::Material>();
            material->baseColor = {0.3f, 0.8f, 0.5f, 1};
            material->glossiness = 0.8f;
            material->specularColor = {1, 1, 1, 1};
            material->rimColor = {0.7f, 1, 0.9f, 0.8f};
            engine::GameObject& slime = w.CreateGameObject("slime");
            slime.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
            auto& renderer = slime.AddComponent<engine::MeshRenderer>();
            renderer.SetSharedMaterials({material});
            // As the stage draws it, shadow and all.
            renderer.castsContactShadow = true;
        });
        world.LoadSceneNow("bench");
        engine::BackendSettings settings;
        settings.headless = true;
        settings.sound = false;
        backend = std::make_unique<engine::Backend>(world, settings);
        // The first frames compile shaders and upload what is new.
        for (int i = 0; i < 3; ++i) Frame();
    }

    void Frame() {
        world.RunFrame(FrameTime);
        backend->Finish();
    }

    engine::World world;
    std::shared_ptr<engine::Mesh> mesh;
    std::unique_ptr<engine::Backend> backend;
};

void Run(benchmark::State& state, int vertices, bool moving) {
    std::unique_ptr<Scene> scene;
    try {
        scene = std::make_unique<Scene>(vertices);
    } catch (const engine::EngineError& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (auto _ : state) {
        // A squished slime's positions and normals change every frame, so all of them go to the GPU again.
        if (moving) scene->mesh->VerticesForWriting()[0].z += 0.0f;
        scene->Frame();
    }
    state.counters["vertices"] = vertices;
}

void BM_RenderFrame_Empty(benchmark::State& state) { Run(state, 0, false); }
void BM_RenderFrame_SlimeAtRest(benchmark::State& state) { Run(state, static_cast<int>(state.range(0)), false); }
void BM_RenderFrame_SlimeSquished(benchmark::State& state) { Run(state, static_cast<int>(state.range(0)), true); }

BENCHMARK(BM_RenderFrame_Empty)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_SlimeAtRest)->Arg(65536)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_SlimeSquished)->Arg(65536)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
