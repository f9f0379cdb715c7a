#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/math/Float4.h"
#include "engine/scene/EngineError.h"

namespace engine {
namespace {

// Groups of four vertices normalized at a time: enough to overlap their latencies, few enough that their
// sums are still in the cache.
constexpr std::size_t NormalizeBatch = 32;

// Reads a vertex's x, y, z and the next float; callers ignore the fourth lane.
Float4 LoadPosition(const Vector3* positions, int index) { return Float4::Load(&positions[index].x); }

// Normalizes one group of four vertex sums into the normals, clearing the sums for the next pass.
void NormalizeGroup(float* sums, Vector3* normals, std::size_t vertexCount, std::size_t group) {
    float* block = sums + 16 * group;
    // One vertex a row before the transpose, one axis a row after it.
    Float4 x = Float4::Load(block), y = Float4::Load(block + 4), z = Float4::Load(block + 8),
           w = Float4::Load(block + 12);
    for (int row = 0; row < 4; ++row) Float4::Zero().Store(block + 4 * row);
    Transpose(x, y, z, w);
    const Float4 length = Sqrt(x * x + y * y + z * z);
    const Float4 directed = length > Float4::Broadcast(Mathf::NormalizeEpsilon);
    // One division for the three axes; the product is within a rounding of dividing each.
    const Float4 inverse = KeepWhere(directed, Float4::Broadcast(1.0f) / length);
    x = x * inverse;
    y = y * inverse;
    z = z * inverse;
    StorePacked3(x, y, z, &normals[4 * group].x, std::min<std::size_t>(4, vertexCount - 4 * group));
}

}  // namespace

void Mesh::Resize(std::size_t count) {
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
    if (positions.size() < vertexCount && !triangles.empty() &&
        *std::max_element(triangles.begin(), triangles.end()) >= static_cast<int>(positions.size()))
        throw EngineError("Mesh '" + name + "': fewer vertices than the triangles refer to.");
    Resize(positions.size());
    std::copy(positions.begin(), positions.end(), vertices.begin());
    PositionsChanged();
}

std::span<Vector3> Mesh::VerticesForWriting() {
    PositionsChanged();
    return {vertices.data(), vertexCount};
}

void Mesh::SetTriangles(std::vector<int> indices) {
    if (indices.size() % 3 != 0) throw EngineError("Mesh '" + name + "': triangle indices must come in threes.");
    for (int index : indices)
        if (index < 0 || index >= static_cast<int>(vertexCount))
            throw EngineError("Mesh '" + name + "': a triangle refers to a vertex that does not exist.");
    triangles = std::move(indices);
    PlanNormals();
    ++trianglesVersion;
}

void Mesh::PlanNormals() {
    normalPlan.clear();
    normalsReady.clear();
    const std::size_t count = triangles.size() / 3;
    for (std::size_t t = 0; t < count; ++t) {
        const int* first = &triangles[3 * t];
        bool paired = false;
        // Rotations keep a triangle's winding, so each can start where the pair needs it to.
        for (int r = 0; r < 3 && !paired && t + 1 < count; ++r) {
            const int x = first[r], s1 = first[(r + 1) % 3], s2 = first[(r + 2) % 3];
            const int* second = first + 3;
            for (int q = 0; q < 3 && !paired; ++q) {
                if (second[q] != s2 || second[(q + 1) % 3] != s1) continue;
                normalPlan.insert(normalPlan.end(), {x, s1, s2, second[(q + 2) % 3]});
                paired = true;
            }
        }
        if (paired) {
            ++t;
        } else {
            normalPlan.insert(normalPlan.end(), {first[0], first[1], first[2], -1});
        }
    }
    // After entry e every vertex below normalsReady[e] has all its faces: vertex v is done once the latest last
    // use among vertices 0 to v has passed.
    const std::size_t entries = normalPlan.size() / 4;
    std::vector<std::ptrdiff_t> lastUse(vertexCount, -1);
    for (std::size_t e = 0; e < entries; ++e)
        for (int k = 0; k < 4; ++k)
            if (const int v = normalPlan[4 * e + static_cast<std::size_t>(k)]; v >= 0)
                lastUse[static_cast<std::size_t>(v)] = static_cast<std::ptrdiff_t>(e);
    normalsReady.resize(entries);
    std::size_t ready = 0;
    std::ptrdiff_t latest = -1;
    for (std::size_t e = 0; e < entries; ++e) {
        while (ready < vertexCount && std::max(latest, lastUse[ready]) <= static_cast<std::ptrdiff_t>(e))
            latest = std::max(latest, lastUse[ready++]);
        normalsReady[e] = static_cast<std::uint32_t>(ready);
    }
}

void Mesh::SetNormals(std::span<const Vector3> values) {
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
    // Sums padded to whole groups of four vertices. Between calls the buffer is all zero: each group is cleared
    // as it is normalized, which saves a separate pass.
    const std::size_t groups = (vertexCount + 3) / 4;
    if (normalSums.size() != groups * 16) normalSums.assign(groups * 16, 0.0f);
    normals.resize(vertexCount);
    const Vector3* positions = vertices.data();
    float* sums = normalSums.data();
    const auto add = [sums](int vertex, Float4 face) {
        float* sum = sums + 4 * static_cast<std::ptrdiff_t>(vertex);
        (Float4::Load(sum) + face).Store(sum);
    };
    Vector3* out = normals.data();
    const int* plan = normalPlan.data();
    const std::uint32_t* readyAfter = normalsReady.data();
    const std::size_t entries = normalsReady.size(), count = vertexCount;
    std::size_t normalized = 0;
    // Four-wide vertex sums: each face normal (twice its triangle's area long) goes in with one vector add per
    // vertex instead of three scalar ones. Groups are normalized as soon as their faces are in, while their
    // sums are still in the cache.
    for (std::size_t e = 0; e < entries; ++e) {
        const int* entry = plan + 4 * e;
        const Float4 px = LoadPosition(positions, entry[0]), p1 = LoadPosition(positions, entry[1]),
                     p2 = LoadPosition(positions, entry[2]);
        const Float4 first = Cross3(p1 - px, p2 - px);
        if (entry[3] >= 0) {
            const Float4 py = LoadPosition(positions, entry[3]);
            const Float4 second = Cross3(p2 - py, p1 - py), both = first + second;
            add(entry[0], first);
            add(entry[1], both);
            add(entry[2], both);
            add(entry[3], second);
        } else {
            add(entry[0], first);
            add(entry[1], first);
            add(entry[2], first);
        }
        // In batches, so the long square root and division chains of neighbouring groups overlap.
        if (const std::size_t ready = readyAfter[e] / 4; ready >= normalized + NormalizeBatch) {
            while (normalized < ready) NormalizeGroup(sums, out, count, normalized++);
        }
    }
    while (normalized < groups) NormalizeGroup(sums, out, count, normalized++);
    ++normalsVersion;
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
    normalPlan.clear();
    normalsReady.clear();
    normals.clear();
    uv.clear();
    ++trianglesVersion;
    ++normalsVersion;
    ++uvVersion;
    PositionsChanged();
}

}  // namespace engine
