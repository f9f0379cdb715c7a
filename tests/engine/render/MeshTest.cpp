#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

#include "tests/support/VectorExpectations.h"

namespace {

using engine::Mesh;
using engine::Vector3;

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-5f) {
    squish::testing::ExpectNear(actual, expected, tolerance);
}

// Normals as the definition reads: the normalized sum of (b - a) x (c - a) over each vertex's triangles.
std::vector<Vector3> PlainNormals(const Mesh& mesh) {
    // The sums start at zero, and a vertex in no triangle keeps that; Normalized then leaves it
    // zero, which is also what the mesh is expected to give.
    std::vector<Vector3> sums(mesh.Vertices().size());
    const auto p = mesh.Vertices();
    const auto t = mesh.Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                   c = static_cast<std::size_t>(t[i + 2]);
        // The cross product is twice the triangle's area long, so adding it without normalizing
        // gives larger triangles more weight.
        const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& sum : sums) sum = sum.Normalized();
    return sums;
}

TEST(Mesh, NormalsWeighTrianglesByAreaAndVanishWithoutArea) {
    Mesh mesh;
    // Vertex 0 is shared by a large triangle facing -z (area 2) and a small one facing +y (area 0.5); vertices
    // 5 to 7 form a degenerate triangle, and vertex 8 belongs to none.
    mesh.SetVertices(std::vector<Vector3>{
        {0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {9, 9, 9}});
    mesh.SetTriangles({0, 1, 2, 0, 3, 4, 5, 6, 7});
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 9u);
    // The two faces of vertex 0 are (0, 0, -4) and (0, -1, 0), so the sum is (0, -1, -4).
    // Averaging unit normals would give equal parts instead.
    ExpectNear(mesh.Normals()[0], Vector3{0, -1, -4}.Normalized());
    ExpectNear(mesh.Normals()[1], {0, 0, -1});
    ExpectNear(mesh.Normals()[4], {0, -1, 0});
    for (std::size_t i : {5u, 6u, 7u, 8u}) EXPECT_EQ(mesh.Normals()[i], Vector3::Zero()) << "vertex " << i;
}

TEST(Mesh, NormalsMatchThePlainSumOnADentedSlime) {
    // 17 x 5 vertices: a count that is not a multiple of four, and rows long enough that groups of neighbours follow
    // each other in the mesh.
    Mesh mesh = engine::SlimeMeshBuilder::Build({.columns = 17, .rows = 5});
    // The fixed seed repeats the same dents. Moving the vertices on all three axes gives the faces
    // different areas and directions, so a missing or doubled triangle changes the result.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    for (Vector3& p : mesh.VerticesForWriting()) p += Vector3{jitter(random), jitter(random), jitter(random)};
    mesh.RecalculateNormals();
    const std::vector<Vector3> expected = PlainNormals(mesh);
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectNear(mesh.Normals()[i], expected[i], 1e-6f);
}

TEST(Mesh, NormalsOfATriangleSoupMatchThePlainSum) {
    // Any topology: shared and repeated edges, both windings, triangles that repeat a vertex or come twice, and
    // vertices in none. Small whole-number positions keep every face and sum exact whatever order they are added
    // in, so only the normalization's rounding may differ.
    std::mt19937 random(5);
    // Indices stop at 30 while there are 37 positions, so the last six vertices are in no triangle
    // and must get a zero normal. Coordinates differ by at most 8, so no face component exceeds
    // 128, far below where floats stop holding whole numbers.
    std::uniform_int_distribution<int> coordinate(-4, 4), vertex(0, 30);
    std::vector<Vector3> positions(37);
    for (Vector3& p : positions)
        p = {static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)),
             static_cast<float>(coordinate(random))};
    std::vector<int> triangles;
    for (int t = 0; t < 60; ++t) triangles.insert(triangles.end(), {vertex(random), vertex(random), vertex(random)});
    // The same triangle twice and once reversed adds up to a single copy, and 4, 4, 5 has no area
    // and adds nothing.
    triangles.insert(triangles.end(), {1, 2, 3, 1, 2, 3, 3, 2, 1, 4, 4, 5});
    Mesh mesh;
    mesh.SetVertices(positions);
    mesh.SetTriangles(triangles);
    mesh.RecalculateNormals();
    const std::vector<Vector3> expected = PlainNormals(mesh);
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectNear(mesh.Normals()[i], expected[i], 1e-6f);
}

// A squish can fold a vertex's fan flat or gather it into a point; the vertex then has no direction of its own and
// keeps the one it had, whether the pass covers its group whole or cuts it.
TEST(Mesh, AVertexWhoseFacesVanishKeepsTheNormalItHad) {
    Mesh mesh = engine::SlimeMeshBuilder::Build({.columns = 9, .rows = 9, .depth = 0.3f});
    const std::vector<Vector3> rest(mesh.Normals().begin(), mesh.Normals().end());
    // Vertex 40 is the middle; 30 is off it, where the normal leans.
    for (const std::size_t vertex : {std::size_t{40}, std::size_t{30}}) {
        for (const auto& [first, end] :
             std::vector<std::pair<std::size_t, std::size_t>>{{0, 81}, {vertex - 1, vertex + 1}}) {
            Mesh squashed = engine::SlimeMeshBuilder::Build({.columns = 9, .rows = 9, .depth = 0.3f});
            const auto positions = squashed.VerticesForWriting();
            const Vector3 point = positions[vertex];
            for (const std::size_t neighbour :
                 {vertex - 10, vertex - 9, vertex - 8, vertex - 1, vertex + 1, vertex + 8, vertex + 9, vertex + 10})
                positions[neighbour] = point;
            squashed.StartNormalsPass();
            squashed.RecalculateNormals(first, end);
            squashed.FinishNormalsPass();
            EXPECT_EQ(squashed.Normals()[vertex], rest[vertex])
                << "vertex " << vertex << ", range " << first << " to " << end;
            for (const Vector3& normal : squashed.Normals()) EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-5f);
        }
    }
}

TEST(Mesh, NormalsInRangesWriteOnlyTheirVerticesAndMatchTheWholePass) {
    Mesh mesh = engine::SlimeMeshBuilder::Build({.columns = 13, .rows = 7});
    std::mt19937 random(8);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    for (Vector3& p : mesh.VerticesForWriting()) p += Vector3{jitter(random), jitter(random), jitter(random)};
    mesh.RecalculateNormals();
    // A copy is needed, because the loop below overwrites the mesh's normals again and again.
    const std::vector<Vector3> whole(mesh.Normals().begin(), mesh.Normals().end());
    const Vector3 marker{7, 7, 7};
    // 91 vertices: ranges on and off the groups, inside one group, empty, and up to the cut last group.
    const std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, 91}, {0, 8}, {8, 24},  {3, 5},
                                                                     {5, 13}, {6, 6}, {83, 91}, {85, 91}};
    for (const auto& [first, end] : ranges) {
        // The marker is not a unit vector, so no computed normal can equal it and an untouched
        // vertex is recognized with certainty.
        mesh.SetNormals(std::vector<Vector3>(whole.size(), marker));
        // Read after SetNormals, so that only the pass itself is counted.
        const std::uint64_t version = mesh.NormalsVersion();
        mesh.StartNormalsPass();
        mesh.RecalculateNormals(first, end);
        mesh.FinishNormalsPass();
        // A pass counts as one change however many vertices it wrote, even for the empty range 6
        // to 6.
        EXPECT_EQ(mesh.NormalsVersion(), version + 1);
        for (std::size_t i = 0; i < whole.size(); ++i)
            ASSERT_EQ(mesh.Normals()[i], i >= first && i < end ? whole[i] : marker)
                << "vertex " << i << " of the range " << first << " to " << end;
    }
}

TEST(Mesh, NormalsInDisjointRangesRunAtOnceOnSeveralThreads) {
    Mesh mesh = engine::SlimeMeshBuilder::Build({.columns = 40, .rows = 30});
    // A dent gives the faces around it different normals, so results written to the wrong vertices
    // there can be noticed.
    mesh.VerticesForWriting()[600].z -= 0.3f;
    mesh.RecalculateNormals();
    const std::vector<Vector3> whole(mesh.Normals().begin(), mesh.Normals().end());
    // Dropping the normals of the whole pass keeps the comparison below from succeeding on old
    // values.
    mesh.SetNormals({});
    // Has to come before the threads start: they write into shared storage at the same time, so it
    // must already have its full size.
    mesh.StartNormalsPass();
    std::vector<std::thread> threads;
    // Ranges cut through groups, so neighbouring threads write into the same group's cache lines.
    for (std::size_t first = 0; first < whole.size(); first += 301)
        threads.emplace_back(
            [&mesh, first, end = std::min(first + 301, whole.size())] { mesh.RecalculateNormals(first, end); });
    // The pass may be finished, and the normals read, only after every range is written. The 1200
    // vertices make four ranges, the last one 297 long.
    for (std::thread& thread : threads) thread.join();
    mesh.FinishNormalsPass();
    for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(mesh.Normals()[i], whole[i]) << "vertex " << i;
}

TEST(Mesh, RewritingPositionsAndNormalsAllocatesNothing) {
    Mesh mesh = engine::SlimeMeshBuilder::Build({.columns = 33, .rows = 17});
    std::vector<Vector3> positions(mesh.Vertices().begin(), mesh.Vertices().end());
    // The first pass may allocate the storage for the normals, so it runs before counting starts.
    mesh.RecalculateNormals();
    squish::testing::AllocationScope scope;
    for (int frame = 0; frame < 3; ++frame) {
        // Positions really change in each round, so the normals and bounds can't be served from an
        // earlier result. The vertex count stays at 33 * 17 = 561, which lets SetVertices reuse
        // its storage.
        positions[40].z -= 0.1f;
        mesh.SetVertices(positions);
        mesh.RecalculateNormals();
        (void)mesh.GetBounds();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(Mesh, BoundsFollowPositionsWrittenInPlace) {
    Mesh mesh = engine::SlimeMeshBuilder::Build({.columns = 4, .rows = 4, .width = 2, .height = 2, .depth = 0.5f});
    // Vertex 5 is in the second row and second column, so it is inside the outline: the x and y
    // limits stay at half the width and height, and only the z minimum moves.
    mesh.VerticesForWriting()[5].z = -3.0f;
    EXPECT_EQ(mesh.GetBounds().Min(), (Vector3{-1, -1, -3}));
    EXPECT_EQ(mesh.GetBounds().Max(), (Vector3{1, 1, 0}));
}

TEST(Mesh, RefusesTrianglesThatDoNotFitTheVertices) {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>(3));
    // In turn: a count that is not a multiple of three, an index equal to the vertex count, and a
    // negative index.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), engine::EngineError);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), engine::EngineError);
    EXPECT_THROW(mesh.SetTriangles({0, -1, 2}), engine::EngineError);
    mesh.SetTriangles({0, 1, 2});
    // The triangle just accepted uses index 2, so dropping to two vertices would leave it pointing
    // past the end. Normals must match the vertex count.
    EXPECT_THROW(mesh.SetVertices(std::vector<Vector3>(2)), engine::EngineError);
    EXPECT_THROW(mesh.SetNormals(std::vector<Vector3>(2)), engine::EngineError);
    // A refused call must leave the mesh as it was.
    EXPECT_EQ(mesh.VertexCount(), 3);
    // Clearing removes the triangles too; otherwise the two vertices below would be refused as
    // before.
    mesh.Clear();
    mesh.SetVertices(std::vector<Vector3>(2));
    EXPECT_EQ(mesh.VertexCount(), 2);
}

TEST(SlimeMeshBuilder, FlatOutlineOnTheBoundsAndABulgeTowardsMinusZ) {
    const Mesh mesh =
        engine::SlimeMeshBuilder::Build({.columns = 9, .rows = 5, .width = 3, .height = 2, .depth = 0.4f});
    ASSERT_EQ(mesh.VertexCount(), 45);
    // A grid of 9 by 5 vertices has 8 by 4 cells, each split into two triangles.
    EXPECT_EQ(mesh.TriangleCount(), 8 * 4 * 2);
    const engine::Bounds bounds = mesh.GetBounds();
    EXPECT_EQ(bounds.Min(), (Vector3{-1.5f, -1, -0.4f}));
    EXPECT_EQ(bounds.Max(), (Vector3{1.5f, 1, 0}));
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        const Vector3 p = mesh.Vertices()[static_cast<std::size_t>(i)];
        // Vertices are numbered row by row: the remainder by 9 is the column and the quotient the
        // row, so this picks the first and last of each.
        const bool outline = i % 9 == 0 || i % 9 == 8 || i / 9 == 0 || i / 9 == 4;
        const bool onBoundsEdge = p.x == -1.5f || p.x == 1.5f || p.y == -1.0f || p.y == 1.0f;
        EXPECT_EQ(onBoundsEdge, outline) << "vertex " << i;
        // The comparison with zero is exact in both directions: outline vertices lie precisely in
        // the plane, and each inner vertex is lifted off it.
        EXPECT_EQ(p.z == 0.0f, outline) << "vertex " << i;
    }
    // Vertex 22 is row 2, column 4, the middle of the grid, where the bulge is level.
    ExpectNear(mesh.Normals()[22], {0, 0, -1});
    // A single column has no cells to make triangles from.
    EXPECT_THROW(engine::SlimeMeshBuilder::Build({.columns = 1, .rows = 5}), engine::EngineError);
}

TEST(SlimeMeshBuilder, FullRoundnessPutsTheOutlineOnTheEllipse) {
    const Mesh mesh =
        engine::SlimeMeshBuilder::Build({.columns = 11, .rows = 11, .width = 4, .height = 2, .roundness = 1});
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        // Skips the inner vertices; only the outline has to lie on the ellipse.
        if (i % 11 != 0 && i % 11 != 10 && i / 11 != 0 && i / 11 != 10) continue;
        const Vector3 p = mesh.Vertices()[static_cast<std::size_t>(i)];
        // The half axes are 2 and 1, so the ellipse is x * x / 4 + y * y = 1.
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0f, 1e-5f) << "vertex " << i;
    }
}

// The shipped slime's shape: its outline turns smoothly all the way round, with no kink where a side becomes a
// corner, and its vertices and normals are mirror images across both axes, so it shades alike left and right.
TEST(SlimeMeshBuilder, ARoundedOutlineIsSmoothAndTheMeshIsSymmetricAcrossBothAxes) {
    constexpr int side = 25;
    const Mesh mesh = engine::SlimeMeshBuilder::Build(
        {.columns = side, .rows = side, .width = 2, .height = 2, .depth = 0.35f, .roundness = 0.85f});
    // The outline in order round the grid's border.
    std::vector<Vector3> outline;
    for (int c = 0; c < side - 1; ++c) outline.push_back(mesh.Vertices()[static_cast<std::size_t>(c)]);
    for (int r = 0; r < side - 1; ++r)
        outline.push_back(mesh.Vertices()[static_cast<std::size_t>(r * side + side - 1)]);
    for (int c = side - 1; c > 0; --c)
        outline.push_back(mesh.Vertices()[static_cast<std::size_t>((side - 1) * side + c)]);
    for (int r = side - 1; r > 0; --r) outline.push_back(mesh.Vertices()[static_cast<std::size_t>(r * side)]);
    float sharpest = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector3 a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
        const float turn = std::acos(std::clamp(Vector3::Dot((b - a).Normalized(), (c - b).Normalized()), -1.0f, 1.0f));
        sharpest = std::max(sharpest, turn);
        EXPECT_EQ(b.z, 0.0f);
    }
    // Round the whole turn (2 pi over 96 steps is 0.065 a step on a circle) no step turns much more than its share.
    EXPECT_LT(sharpest, 0.2f) << "a kink in the outline";
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const auto at = [&](int row, int column) { return static_cast<std::size_t>(row * side + column); };
            const Vector3 p = mesh.Vertices()[at(r, c)], n = mesh.Normals()[at(r, c)];
            const Vector3 mirroredX = mesh.Vertices()[at(r, side - 1 - c)],
                          normalX = mesh.Normals()[at(r, side - 1 - c)];
            const Vector3 mirroredY = mesh.Vertices()[at(side - 1 - r, c)],
                          normalY = mesh.Normals()[at(side - 1 - r, c)];
            ExpectNear(mirroredX, {-p.x, p.y, p.z}, 1e-6f);
            ExpectNear(mirroredY, {p.x, -p.y, p.z}, 1e-6f);
            ExpectNear(normalX, {-n.x, n.y, n.z}, 1e-5f);
            ExpectNear(normalY, {n.x, -n.y, n.z}, 1e-5f);
        }
    }
}

TEST(MeshFilter, EditingTheObjectsCopyLeavesTheSharedMeshAlone) {
    auto asset = std::make_shared<Mesh>(engine::SlimeMeshBuilder::Build({.columns = 3, .rows = 3}));
    // Vertex 4 is the middle of the 3 by 3 grid. Its position is copied here, so a later write to
    // the asset would show.
    const Vector3 rest = asset->Vertices()[4];
    squish::testing::TestWorld test;
    engine::MeshFilter* filter = nullptr;
    test.Load([&](engine::World& world) {
        filter = &world.CreateGameObject("slime").AddComponent<engine::MeshFilter>();
        filter->SetSharedMesh(asset);
    });
    // This call gives the object its own mesh in place of the shared one. Later calls must return
    // that same copy, or earlier edits would be lost.
    Mesh& own = filter->GetMesh();
    own.VerticesForWriting()[4].z = -5.0f;
    EXPECT_EQ(asset->Vertices()[4], rest);
    EXPECT_EQ(&filter->GetMesh(), &own);
    EXPECT_EQ(filter->SharedMesh().get(), &own) << "the copy is what the object draws";
}

TEST(MeshRenderer, WorldBoundsEncloseTheTransformedMesh) {
    auto asset = std::make_shared<Mesh>(
        engine::SlimeMeshBuilder::Build({.columns = 3, .rows = 3, .width = 2, .height = 1, .depth = 0.5f}));
    squish::testing::TestWorld test;
    engine::MeshRenderer* renderer = nullptr;
    test.Load([&](engine::World& world) {
        engine::GameObject& slime = world.CreateGameObject("slime");
        slime.AddComponent<engine::MeshFilter>().SetSharedMesh(asset);
        renderer = &slime.AddComponent<engine::MeshRenderer>();
        slime.GetTransform().SetLocalPosition({10, 0, 0});
        slime.GetTransform().SetLocalScale({2, 2, 2});
        slime.GetTransform().SetLocalEulerAngles({0, 0, 90});
    });
    const engine::Bounds bounds = renderer->GetBounds();
    // The mesh spans 2 by 1 and is 0.5 deep. Scaled by 2 it reaches 2 in x, 1 in y and -1 in z;
    // the quarter turn about z swaps x and y, and the move puts x between 9 and 11.
    ExpectNear(bounds.Min(), {9, -2, -1});
    ExpectNear(bounds.Max(), {11, 2, 0});
}

}  // namespace
