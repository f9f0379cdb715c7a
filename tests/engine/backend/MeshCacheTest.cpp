#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/MeshCache.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "tests/engine/backend/BackendFixture.h"

namespace {

using backendtest::BackendTest;

// Each stream goes to GL once, and again only when it changed: a slime moving every frame sends positions and
// normals, never its texture coordinates or triangles.
TEST_F(BackendTest, MeshCacheSendsOnlyTheStreamsThatChanged) {
    engine::MeshCache cache;
    auto mesh = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build({.columns = 5, .rows = 5}));
    const auto sentBy = [&](auto&& change) {
        const std::uint64_t before = cache.StreamUploads();
        change();
        EXPECT_GT(cache.Bind(mesh), 0);
        return cache.StreamUploads() - before;
    };
    EXPECT_EQ(sentBy([] {}), 4u) << "indices, positions, normals and texture coordinates, the first time";
    EXPECT_EQ(sentBy([] {}), 0u) << "an unchanged mesh";
    EXPECT_EQ(sentBy([&] { mesh->VerticesForWriting()[3].z += 0.1f; }), 1u) << "positions";
    EXPECT_EQ(sentBy([&] { mesh->RecalculateNormals(); }), 1u) << "normals";
    const std::vector<engine::Vector2> uv(mesh->UV().begin(), mesh->UV().end());
    EXPECT_EQ(sentBy([&] { mesh->SetUV(uv); }), 1u) << "texture coordinates";
    EXPECT_EQ(sentBy([&] {
                  mesh->SetTriangles({mesh->Triangles().begin(), mesh->Triangles().end()});
              }),
              1u)
        << "triangles";
}

}  // namespace
