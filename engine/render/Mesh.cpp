/*
 * Keeps vertex positions, triangles, normals and texture coordinates consistent, and bumps a
 * version counter for each stream that changes. A new vertex count goes through Resize, which
 * replans the normal stencil and drops the per-vertex streams that no longer fit. Normals are
 * computed only on request, by the whole-mesh call or by the split pass it is built from. Bounds
 * are computed lazily after positions change.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/EngineError.h"

namespace engine {
void Mesh::Resize(std::size_t count) {
    // An unchanged count keeps the normals, texture coordinates and stencil plan.
    if (count == vertexCount) return;
    vertices.resize(count + 1);
    vertexCount = count;
    PlanNormals();
    // Normals and texture coordinates of another vertex count describe another mesh.
    normals.clear();
    uv.clear();
    ++normalsVersion;
    ++uvVersion;
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
    // Only shrinking can strand an index: with 7 positions, a triangle naming vertex 7 is refused
    // before anything changes.
    if (positions.size() < vertexCount && !triangles.empty() &&
        *std::max_element(triangles.begin(), triangles.end()) >= static_cast<int>(positions.size()))
        throw EngineError("Mesh '" + name + "': fewer vertices than the triangles refer to.");
    Resize(positions.size());
    std::copy(positions.begin(), positions.end(), vertices.begin());
    PositionsChanged();
}

std::span<Vector3> Mesh::VerticesForWriting() {
    // Counted at the call, before the caller writes. Asking for the bounds halfway through the
    // writes would cache a box of half-written positions.
    PositionsChanged();
    return {vertices.data(), vertexCount};
}

void Mesh::SetTriangles(std::vector<int> indices) {
    if (indices.size() % 3 != 0) throw EngineError("Mesh '" + name + "': triangle indices must come in threes.");
    // Checked in full before the move, so a refused list leaves the old triangles in place.
    for (int index : indices)
        if (index < 0 || index >= static_cast<int>(vertexCount))
            throw EngineError("Mesh '" + name + "': a triangle refers to a vertex that does not exist.");
    triangles = std::move(indices);
    PlanNormals();
    ++trianglesVersion;
}

void Mesh::PlanNormals() { normalStencil.Plan(triangles, vertexCount); }

void Mesh::SetNormals(std::span<const Vector3> values) {
    // An empty span is accepted and removes the normals.
    if (!values.empty() && values.size() != vertexCount)
        throw EngineError("Mesh '" + name + "': normals must number as many as the vertices.");
    normals.assign(values.begin(), values.end());
    ++normalsVersion;
}

void Mesh::SetUV(std::span<const Vector2> values) {
    if (!values.empty() && values.size() != vertexCount)
        throw EngineError("Mesh '" + name + "': texture coordinates must number as many as the vertices.");
    uv.assign(values.begin(), values.end());
    ++uvVersion;
}

void Mesh::RecalculateNormals() {
    StartNormalsPass();
    RecalculateNormals(0, vertexCount);
    FinishNormalsPass();
}

// Resizing may move the buffer, so it must finish before any thread writes a range.
void Mesh::StartNormalsPass() { normals.resize(vertexCount); }

void Mesh::RecalculateNormals(std::size_t firstVertex, std::size_t endVertex) {
    assert(normals.size() == vertexCount && "StartNormalsPass sizes the normals before a range is written");
    normalStencil.Compute(vertices.data(), normals.data(), firstVertex, endVertex);
}

Bounds Mesh::GetBounds() const {
    if (boundsDirty) {
        // This const method writes the cached box, so threads must not make the first call after a
        // change at once.
        boundsDirty = false;
        if (vertexCount == 0) {
            bounds = Bounds{};
        } else {
            Vector3 min = vertices[0], max = vertices[0];
            for (std::size_t i = 1; i < vertexCount; ++i) {
                min = Vector3::Min(min, vertices[i]);
                max = Vector3::Max(max, vertices[i]);
            }
            bounds = Bounds::MinMax(min, max);
        }
    }
    return bounds;
}

void Mesh::Clear() {
    // Keeps the spare element past the last vertex even with no vertices.
    vertices.assign(1, Vector3{});
    vertexCount = 0;
    triangles.clear();
    normalStencil.Clear();
    normals.clear();
    uv.clear();
    ++trianglesVersion;
    ++normalsVersion;
    ++uvVersion;
    PositionsChanged();
}

}  // namespace engine
