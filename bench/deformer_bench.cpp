// The mesh deformer against the plain arithmetic it implements, in the same run: one push ("Force") and one
// frame step with the springs, the mesh write and the normals ("Frame"), at three mesh sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/render/MeshFilter.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "engine/scene/World.h"
#include "game/slime/MeshDeformer.h"
#include "tests/game/slime/ReferenceMeshDeformer.h"
#include "tests/game/slime/SlimeScene.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;

// The frame step is the component's Update; this makes it callable without the rest of the frame loop.
class SteppedDeformer : public MeshDeformer {
public:
    void Step() { Update(); }
};

// A square slime with the benchmark's vertex count, on an object in a world that has run one frame.
struct Bench {
    explicit Bench(benchmark::State& state) {
        const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
        mesh = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build({.columns = side, .rows = side}));
        world.RegisterScene("bench", [this](engine::World& w) {
            slime = &w.CreateGameObject("slime");
            slime->AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
            deformer = &slime->AddComponent<SteppedDeformer>();
            deformer->currentSlime = squish::testing::TestSlime();
        });
        world.LoadSceneNow("bench");
        world.RunFrame(Dt);
        reference = std::make_unique<squish::testing::ReferenceMeshDeformer>(*mesh);
        reference->currentSlime = squish::testing::TestSlime();
        referenceMesh = *mesh;
    }
    const engine::Transform& Transform() const { return slime->GetTransform(); }

    // Dents to spring back from, the same on both sides.
    void Squish() {
        for (const engine::Vector3 point : {engine::Vector3{0.2f, 0.1f, -0.4f}, engine::Vector3{-0.5f, 0.3f, -0.4f}}) {
            deformer->AddDeformingForce(point, {0.6f, 0.8f, 0});
            reference->AddDeformingForce(point, {0.6f, 0.8f, 0}, Transform(), Dt);
        }
    }

    engine::World world;
    std::shared_ptr<engine::Mesh> mesh;
    engine::GameObject* slime = nullptr;
    SteppedDeformer* deformer = nullptr;
    std::unique_ptr<squish::testing::ReferenceMeshDeformer> reference;
    engine::Mesh referenceMesh;
};

const engine::Vector3 TouchPoint{0.1f, -0.2f, -0.4f};
const engine::Vector3 Movement{0.8f, 0.6f, 0.0f};

void BM_DeformerForce(benchmark::State& state) {
    Bench bench(state);
    for (auto _ : state) bench.deformer->AddDeformingForce(TouchPoint, Movement);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeformerForce_Reference(benchmark::State& state) {
    Bench bench(state);
    for (auto _ : state) bench.reference->AddDeformingForce(TouchPoint, Movement, bench.Transform(), Dt);
    benchmark::DoNotOptimize(bench.reference->vertexVelocities.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeformerFrame(benchmark::State& state) {
    Bench bench(state);
    bench.Squish();
    for (auto _ : state) bench.deformer->Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeformerFrame_Reference(benchmark::State& state) {
    Bench bench(state);
    bench.Squish();
    const float scale = bench.Transform().LocalScale().x;
    for (auto _ : state) bench.reference->Frame(Dt, scale, bench.referenceMesh);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define SQUISH_DEFORMER_SIZES ->Arg(4096)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_DeformerForce) SQUISH_DEFORMER_SIZES;
BENCHMARK(BM_DeformerForce_Reference) SQUISH_DEFORMER_SIZES;
BENCHMARK(BM_DeformerFrame) SQUISH_DEFORMER_SIZES;
BENCHMARK(BM_DeformerFrame_Reference) SQUISH_DEFORMER_SIZES;

}  // namespace

BENCHMARK_MAIN();
