#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/math/Float4.h"
#include "engine/scene/EngineError.h"

namespace engine {
namespace {

// Reads a vertex's x, y, z and the next float; callers ignore the fourth lane.
Float4 LoadPosition(const Vector3* positions, int index) { return Float4::Load(&positions[index].x); }

}  // namespace

void Mesh::Resize(std::size_t count) {
    if (count == vertexCount) return;
    vertices.resize(count + 1);
    vertexCount = count;
    // Normals and texture coordinates of another vertex count describe another mesh.
    normals.clear();
    uv.clear();
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
    if (!triangles.empty() && *std::max_element(triangles.begin(), triangles.end()) >= static_cast<int>(positions.size()))
        throw EngineError("Mesh '" + name + "': fewer vertices than the triangles refer to.");
    Resize(positions.size());
    std::copy(positions.begin(), positions.end(), vertices.begin());
    Changed();
}

std::span<Vector3> Mesh::VerticesForWriting() {
    Changed();
    return {vertices.data(), vertexCount};
}

void Mesh::SetTriangles(std::vector<int> indices) {
    if (indices.size() % 3 != 0) throw EngineError("Mesh '" + name + "': triangle indices must come in threes.");
    for (int index : indices)
        if (index < 0 || index >= static_cast<int>(vertexCount))
            throw EngineError("Mesh '" + name + "': a triangle refers to a vertex that does not exist.");
    triangles = std::move(indices);
    ++trianglesVersion;
    ++version;
}

void Mesh::SetNormals(std::span<const Vector3> values) {
    if (!values.empty() && values.size() != vertexCount)
        throw EngineError("Mesh '" + name + "': normals must number as many as the vertices.");
    normals.assign(values.begin(), values.end());
    ++version;
}

void Mesh::SetUV(std::span<const Vector2> values) {
    if (!values.empty() && values.size() != vertexCount)
        throw EngineError("Mesh '" + name + "': texture coordinates must number as many as the vertices.");
    uv.assign(values.begin(), values.end());
    ++version;
}

void Mesh::RecalculateNormals() {
    // Sums padded to whole groups of four vertices, so the normalizing loop needs no tail.
    const std::size_t groups = (vertexCount + 3) / 4;
    normalSums.assign(groups * 16, 0.0f);
    normals.resize(vertexCount);
    const Vector3* positions = vertices.data();
    float* sums = normalSums.data();
    const int* corner = triangles.data();
    const int* const end = corner + triangles.size();
    // Four-wide vertex sums: each triangle adds its face normal (twice its area long) with three vector adds
    // instead of nine scalar ones.
    for (; corner != end; corner += 3) {
        const Float4 a = LoadPosition(positions, corner[0]);
        const Float4 face = Cross3(LoadPosition(positions, corner[1]) - a, LoadPosition(positions, corner[2]) - a);
        for (int k = 0; k < 3; ++k) {
            float* sum = sums + 4 * corner[k];
            (Float4::Load(sum) + face).Store(sum);
        }
    }
    const Float4 epsilon = Float4::Broadcast(Mathf::NormalizeEpsilon);
    for (std::size_t group = 0; group < groups; ++group) {
        const float* block = sums + 16 * group;
        Float4 x = Float4::Load(block), y = Float4::Load(block + 4), z = Float4::Load(block + 8),
               w = Float4::Load(block + 12);
        Transpose(x, y, z, w);
        const Float4 length = Sqrt(x * x + y * y + z * z);
        const Float4 directed = length > epsilon;
        x = KeepWhere(directed, x / length);
        y = KeepWhere(directed, y / length);
        z = KeepWhere(directed, z / length);
        w = Float4::Zero();
        Transpose(x, y, z, w);
        const Float4 rows[4] = {x, y, z, w};
        const std::size_t first = 4 * group;
        const std::size_t count = std::min<std::size_t>(4, vertexCount - first);
        for (std::size_t k = 0; k < count; ++k) rows[k].Store3(&normals[first + k].x);
    }
    ++version;
}

Bounds Mesh::GetBounds() const {
    if (boundsDirty) {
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
    vertices.assign(1, Vector3{});
    vertexCount = 0;
    triangles.clear();
    normals.clear();
    uv.clear();
    ++trianglesVersion;
    Changed();
}

}  // namespace engine
