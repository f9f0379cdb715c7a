// The mesh deformer against the plain arithmetic it implements, in the same run: a frame step with the springs,
// the mesh write and the normals ("Frame") at three mesh sizes; and frames with several fingers on the shipped
// slime's shape ("Fingers/<fingers>/<vertices>") against the deformer as it was, a pass per finger
// ("Fingers_Baseline"), the same fingers on the shipped slime's feel, its body on and the fingers pressing and
// pulling ("Feel"), with a memory-copy roofline in the same run; and a frame of a resting slime against the
// same frame of the deformer as it was ("Resting", "Resting_Baseline").
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench/BaselineMeshDeformer.h"
#include "engine/jobs/JobPool.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "engine/scene/World.h"
#include "game/slime/MeshDeformer.h"
#include "tests/game/slime/ReferenceMeshDeformer.h"
#include "tests/game/slime/SlimeScene.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;

// The frame step is the component's LateUpdate; this makes it callable without the rest of the frame loop.
class SteppedDeformer : public MeshDeformer {
public:
    void Step() { LateUpdate(); }
};

// A square slime with the benchmark's vertex count, on an object in a world that has run one frame.
struct Bench {
    explicit Bench(benchmark::State& state) : Bench(state.range(0), 1.0f) {}
    Bench(std::int64_t vertices, float scale, engine::SlimeMeshSettings shape = {}) {
        const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices))));
        shape.columns = shape.rows = side;
        mesh = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build(shape));
        world.RegisterScene("bench", [this, scale](engine::World& w) {
            slime = &w.CreateGameObject("slime");
            slime->GetTransform().SetLocalScale(engine::Vector3::One() * scale);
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

    // Dents to spring back from, the same on both sides; each side's own, so neither times the other's pushes.
    static constexpr engine::Vector3 SquishPoints[] = {{0.2f, 0.1f, -0.4f}, {-0.5f, 0.3f, -0.4f}};
    void SquishDeformer() {
        for (const engine::Vector3 point : SquishPoints) deformer->AddDeformingForce(point, {0.6f, 0.8f, 0});
    }
    void SquishReference() {
        for (const engine::Vector3 point : SquishPoints)
            reference->AddDeformingForce(point, {0.6f, 0.8f, 0}, Transform(), Dt);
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

// Both sides are squished again every frame, so what is timed is a squished slime, never one come to rest.
void BM_DeformerFrame(benchmark::State& state) {
    Bench bench(state);
    for (auto _ : state) {
        bench.SquishDeformer();
        bench.deformer->Step();
    }
    if (bench.deformer->IsResting()) state.SkipWithError("the slime must stay squished");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeformerFrame_Reference(benchmark::State& state) {
    Bench bench(state);
    const float scale = bench.Transform().LocalScale().x;
    for (auto _ : state) {
        bench.SquishReference();
        bench.reference->Frame(Dt, scale, bench.referenceMesh);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Ten fingers on the shipped slime's shape and scale: each finger's reach covers about a fifth of the mesh.
constexpr float ShippedScale = 1.6f;

const engine::SlimeMeshSettings ShippedShape{.depth = 0.35f, .roundness = 0.85f};

// Where finger f of n presses, in the slime's local units: spread round a circle, moving along it.
engine::Vector3 FingerPoint(std::int64_t f, std::int64_t n) {
    const float angle = 6.2831853f * static_cast<float>(f) / static_cast<float>(n);
    return {0.45f * std::cos(angle), 0.45f * std::sin(angle), -0.4f};
}
engine::Vector3 FingerMove(std::int64_t f, std::int64_t n) {
    const float angle = 6.2831853f * static_cast<float>(f) / static_cast<float>(n);
    return {-std::sin(angle), std::cos(angle), 0.0f};
}

// The production deformer: every finger's push, then the frame step (pushes and springs in one pass, the mesh
// write and the normals), on the world's job pool with its default workers or, single-threaded, with none.
void DeformerFingers(benchmark::State& state, std::optional<int> workers) {
    Bench bench(state.range(1), ShippedScale, ShippedShape);
    if (workers) bench.world.Get<engine::JobPool>().SetWorkerCount(*workers);
    const std::int64_t fingers = state.range(0);
    for (auto _ : state) {
        for (std::int64_t f = 0; f < fingers; ++f)
            bench.deformer->AddDeformingForce(bench.Transform().TransformPoint(FingerPoint(f, fingers)),
                                              FingerMove(f, fingers));
        bench.deformer->Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_DeformerFingers(benchmark::State& state) { DeformerFingers(state, std::nullopt); }
void BM_DeformerFingers_SingleThread(benchmark::State& state) { DeformerFingers(state, 0); }

// The shipped slime's feel: the springs with the body on, every finger touching it as well as pushing. Even fingers
// press still, odd ones grab at once and circle, pulling, so every frame steps the press, the swell and the pull.
Slime FeelSlime() { return squish::testing::BodySlime(); }

void DeformerFeel(benchmark::State& state, std::optional<int> workers) {
    Bench bench(state.range(1), ShippedScale, ShippedShape);
    if (workers) bench.world.Get<engine::JobPool>().SetWorkerCount(*workers);
    bench.deformer->currentSlime = FeelSlime();
    const std::int64_t fingers = state.range(0);
    int frame = 0;
    for (auto _ : state) {
        const float turn = 0.1f * static_cast<float>(frame++);
        for (std::int64_t f = 0; f < fingers; ++f) {
            const engine::Vector3 circle =
                f % 2 ? engine::Vector3{std::cos(turn), std::sin(turn), 0} * 0.2f : engine::Vector3::Zero();
            const engine::Vector3 point = bench.Transform().TransformPoint(FingerPoint(f, fingers) + circle);
            bench.deformer->AddDeformingForce(point, FingerMove(f, fingers));
            bench.deformer->TouchFinger(static_cast<int>(f), point, 0.5f);
        }
        bench.deformer->Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_DeformerFeel(benchmark::State& state) { DeformerFeel(state, std::nullopt); }
void BM_DeformerFeel_SingleThread(benchmark::State& state) { DeformerFeel(state, 0); }

// The same frames through the deformer as it was: a pass per finger over every vertex, then the springs and
// the normals.
void BM_DeformerFingers_Baseline(benchmark::State& state) {
    Bench bench(state.range(1), ShippedScale, ShippedShape);
    squish::bench::BaselineMeshDeformer baseline(*bench.mesh, squish::testing::TestSlime(), ShippedScale);
    const std::int64_t fingers = state.range(0);
    for (auto _ : state) {
        for (std::int64_t f = 0; f < fingers; ++f) {
            const engine::Vector3 move = FingerMove(f, fingers);
            baseline.Push(FingerPoint(f, fingers), {-move.x, move.y, move.z}, 1.0f, Dt);
        }
        baseline.Frame(Dt);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// A frame of a slime at rest: the production deformer leaves it alone, the deformer as it was stepped every spring
// and recalculated every normal of it.
void BM_DeformerResting(benchmark::State& state) {
    Bench bench(state.range(0), ShippedScale, ShippedShape);
    if (!bench.deformer->IsResting()) state.SkipWithError("the slime must start at rest");
    for (auto _ : state) bench.deformer->Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeformerResting_Baseline(benchmark::State& state) {
    Bench bench(state.range(0), ShippedScale, ShippedShape);
    squish::bench::BaselineMeshDeformer baseline(*bench.mesh, squish::testing::TestSlime(), ShippedScale);
    for (auto _ : state) baseline.Frame(Dt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What parallelism the run has at all: pure arithmetic in the deformer's band count on the default pool and on
// none. On a shared machine the scheduler shares the cores between sessions, not threads, so this ratio, not
// the core count, is what the pooled rows can reach in the same run.
void ComputeOnPool(benchmark::State& state, std::optional<int> workers) {
    engine::JobPool pool(workers.value_or(engine::JobPool::DefaultWorkerCount()));
    std::vector<float> sums(1024);
    const auto band = [&sums](std::size_t b) {
        float sum = 0.0f;
        for (int i = 0; i < 20000; ++i) sum += std::sqrt(static_cast<float>(i) + static_cast<float>(b));
        sums[b] = sum;
    };
    for (auto _ : state) {
        pool.Run(sums.size(), band);
        benchmark::DoNotOptimize(sums.data());
    }
}

void BM_ComputeOnPool(benchmark::State& state) { ComputeOnPool(state, std::nullopt); }
void BM_ComputeOnPool_SingleThread(benchmark::State& state) { ComputeOnPool(state, 0); }

// The memory roofline: copying as many bytes as a frame step reads and writes per vertex (rest, displaced and
// velocity lanes, and the mesh's positions and normals, twelve bytes each; read and write where they change).
constexpr std::size_t FrameBytesPerVertex = 12 * (1 + 2 + 2 + 1 + 2);

void BM_MemoryCopyRoofline(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * FrameBytesPerVertex / 2;
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    // Items are vertices: a copy reads and writes, so each vertex's bytes take half a copy of them.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * bytes));
}

// The shipped slime's own 96 x 96 vertices, and larger meshes of its shape.
#define SQUISH_FINGER_SIZES \
    ->ArgsProduct({{1, 5, 10}, {9216, 65536, 1048576}})->UseRealTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_DeformerFingers) SQUISH_FINGER_SIZES;
BENCHMARK(BM_DeformerFingers_SingleThread) SQUISH_FINGER_SIZES;
BENCHMARK(BM_DeformerFingers_Baseline) SQUISH_FINGER_SIZES;
BENCHMARK(BM_DeformerFeel) SQUISH_FINGER_SIZES;
BENCHMARK(BM_DeformerFeel_SingleThread) SQUISH_FINGER_SIZES;
BENCHMARK(BM_DeformerResting)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeformerResting_Baseline)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputeOnPool)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeOnPool_SingleThread)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCopyRoofline)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);

#define SQUISH_DEFORMER_SIZES ->Arg(4096)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_DeformerFrame) SQUISH_DEFORMER_SIZES;
BENCHMARK(BM_DeformerFrame_Reference) SQUISH_DEFORMER_SIZES;

}  // namespace

BENCHMARK_MAIN();
