#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/NormalStencil.h"

namespace engine {

// Vertex positions, normals and texture coordinates, with triangles as three vertex indices each, in the
// mesh's local space. Writing positions of an unchanged count reuses the buffers, so a mesh edited every
// frame allocates nothing.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    int VertexCount() const { return static_cast<int>(vertexCount); }
    std::span<const Vector3> Vertices() const { return {vertices.data(), vertexCount}; }
    // Throws when the triangles refer to vertices beyond the new count; clear the mesh first to shrink it.
    void SetVertices(std::span<const Vector3> positions);
    // For callers that write every position in place; counts as a change of the positions.
    std::span<Vector3> VerticesForWriting();

    std::span<const int> Triangles() const { return triangles; }
    // Three indices per triangle, each naming an existing vertex; anything else is refused with an error.
    void SetTriangles(std::vector<int> indices);
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // One normal per vertex, or none.
    std::span<const Vector3> Normals() const { return normals; }
    void SetNormals(std::span<const Vector3> values);
    // Each vertex's normal becomes the normalized sum of the face normals of its triangles, each weighted by
    // its triangle's area. Where that sum vanishes (no faces, or faces folded flat or gathered into a point) the
    // vertex keeps the normal it had, zero in a mesh that had none. Faces wind so that (b - a) x (c - a) is outward.
    void RecalculateNormals();
    // The same pass split for several threads: StartNormalsPass on one thread, then RecalculateNormals over
    // disjoint vertex ranges, at once if need be (each writes its own vertices' normals and reads only
    // positions), then FinishNormalsPass once all are in. Any split gives the same bits as the whole-mesh pass;
    // ranges on multiples of NormalsGroup split best.
    static constexpr std::size_t NormalsGroup = NormalStencil::GroupVertices;
    void StartNormalsPass();
    void RecalculateNormals(std::size_t firstVertex, std::size_t endVertex);
    void FinishNormalsPass() { ++normalsVersion; }

    std::span<const Vector2> UV() const { return uv; }
    void SetUV(std::span<const Vector2> values);

    // Local axis-aligned bounds of the positions, kept up to date with them.
    Bounds GetBounds() const;

    // Removes every vertex, triangle, normal and texture coordinate.
    void Clear();

    // One counter per stream, bumped by every change of it; a renderer uploads a stream again when it sees a new
    // value, so a slime whose positions and normals move every frame never sends its texture coordinates twice.
    std::uint64_t PositionsVersion() const { return positionsVersion; }
    std::uint64_t NormalsVersion() const { return normalsVersion; }
    std::uint64_t UVVersion() const { return uvVersion; }
    std::uint64_t TrianglesVersion() const { return trianglesVersion; }

private:
    void Resize(std::size_t count);
    void PlanNormals();
    void PositionsChanged() {
        ++positionsVersion;
        boundsDirty = true;
    }

    std::string name;
    // One spare element past the last vertex, so the normal pass may read sixteen bytes at any vertex.
    std::vector<Vector3> vertices = std::vector<Vector3>(1);
    std::size_t vertexCount = 0;
    std::vector<int> triangles;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    // Which faces make each vertex's normal, planned when the triangles or the vertex count change.
    NormalStencil normalStencil;
    mutable Bounds bounds;
    mutable bool boundsDirty = false;
    std::uint64_t positionsVersion = 0;
    std::uint64_t normalsVersion = 0;
    std::uint64_t uvVersion = 0;
    std::uint64_t trianglesVersion = 0;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
