// Vertex normals of a squished slime: the gathered stencil four and eight lanes wide against the scatter pass it
// replaced ("Scatter"), in the same run, at 65,536 and 1,048,576 vertices. Items are vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/ScatterNormals.h"
#include "engine/render/NormalStencil.h"
#include "engine/render/SlimeMeshBuilder.h"

namespace {

using engine::NormalStencil;
using engine::Vector3;

// The shipped slime's shape with the benchmark's vertex count, dented everywhere so no normal is a rest one.
engine::Mesh SquishedSlime(std::int64_t vertices) {
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices))));
    engine::Mesh mesh =
        engine::SlimeMeshBuilder::Build({.columns = side, .rows = side, .depth = 0.35f, .roundness = 0.85f});
    std::mt19937 random(4);
    std::uniform_real_distribution<float> dent(-0.002f, 0.002f);
    for (Vector3& p : mesh.VerticesForWriting()) p += Vector3{dent(random), dent(random), dent(random)};
    return mesh;
}

void BM_NormalsScatter(benchmark::State& state) {
    const engine::Mesh mesh = SquishedSlime(state.range(0));
    squish::bench::ScatterNormals scatter(mesh.Triangles(), mesh.Vertices().size());
    std::vector<Vector3> normals(mesh.Vertices().size());
    for (auto _ : state) {
        scatter.Compute(mesh.Vertices().data(), normals.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RunStencil(benchmark::State& state, NormalStencil::Width width) {
    if (width == NormalStencil::Width::Eight && NormalStencil::Widest() != width) {
        state.SkipWithError("no AVX2 on this CPU");
        return;
    }
    const engine::Mesh mesh = SquishedSlime(state.range(0));
    NormalStencil stencil;
    stencil.Plan(mesh.Triangles(), mesh.Vertices().size());
    std::vector<Vector3> normals(mesh.Vertices().size());
    for (auto _ : state) {
        stencil.Compute(mesh.Vertices().data(), normals.data(), 0, normals.size(), width);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NormalsStencilFourWide(benchmark::State& state) { RunStencil(state, NormalStencil::Width::Four); }
void BM_NormalsStencilEightWide(benchmark::State& state) { RunStencil(state, NormalStencil::Width::Eight); }

#define SQUISH_NORMALS_SIZES ->Arg(65536)->Arg(1048576)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_NormalsScatter) SQUISH_NORMALS_SIZES;
BENCHMARK(BM_NormalsStencilFourWide) SQUISH_NORMALS_SIZES;
BENCHMARK(BM_NormalsStencilEightWide) SQUISH_NORMALS_SIZES;

}  // namespace

BENCHMARK_MAIN();
