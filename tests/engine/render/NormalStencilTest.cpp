#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/render/NormalStencil.h"
#include "engine/render/SlimeMeshBuilder.h"

namespace {

using engine::NormalStencil;
using engine::Vector3;

// The shipped slime's shape, dented at random: every lane of every group takes faces of differing sizes.
engine::Mesh SquishedSlime() {
    engine::Mesh mesh = engine::SlimeMeshBuilder::Build(
        {.columns = 96, .rows = 96, .width = 2, .height = 2, .depth = 0.35f, .roundness = 0.85f});
    std::mt19937 random(11);
    std::uniform_real_distribution<float> dent(-0.05f, 0.05f);
    for (Vector3& p : mesh.VerticesForWriting()) p += Vector3{dent(random), dent(random), dent(random)};
    return mesh;
}

TEST(NormalStencil, EightWideGivesTheFourWideBits) {
    if (NormalStencil::Widest() != NormalStencil::Width::Eight) GTEST_SKIP() << "no AVX2 on this CPU or build";
    const engine::Mesh mesh = SquishedSlime();
    NormalStencil stencil;
    stencil.Plan(mesh.Triangles(), mesh.Vertices().size());
    const std::size_t count = mesh.Vertices().size();
    std::vector<Vector3> four(count), eight(count);
    // The mesh keeps a readable element past its last position, as the stencil needs.
    stencil.Compute(mesh.Vertices().data(), four.data(), 0, count, NormalStencil::Width::Four);
    stencil.Compute(mesh.Vertices().data(), eight.data(), 0, count, NormalStencil::Width::Eight);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(std::memcmp(&four[i], &eight[i], sizeof(Vector3)), 0)
            << "vertex " << i << ": " << four[i].x << " " << four[i].y << " " << four[i].z << " against " << eight[i].x
            << " " << eight[i].y << " " << eight[i].z;
}

}  // namespace
