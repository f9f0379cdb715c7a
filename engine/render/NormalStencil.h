#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

// The eight-wide pass needs x86-64's AVX2, chosen at run time; the web build's vector registers are four wide.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define ENGINE_NORMALS_EIGHT_WIDE 1
#else
#define ENGINE_NORMALS_EIGHT_WIDE 0
#endif

namespace engine {

// Vertex normals gathered rather than scattered: each vertex's normal is the normalized sum of the faces around
// it, taken in a fixed order and written once, so disjoint vertex ranges can be computed at once on several
// threads and any split gives the same bits. The plan is built when the triangles change.
//
// The faces around a vertex v go as a fan of its neighbours n0, n1, n2, ...: consecutive neighbours make a face,
// (v, n0, n1), (v, n1, n2), ..., so a closed fan of six faces reads seven neighbours. Faces that do not continue
// the fan are parted by v itself, whose offset from v is zero and adds an exact zero.
class NormalStencil {
public:
    // Vertices are planned, and computed, in groups of this many lanes; ranges on these boundaries split best.
    static constexpr std::size_t GroupVertices = 8;

    enum class Width { Four, Eight };

    // Marks a row of the plan whose lanes are consecutive vertices (see rowWords).
    static constexpr std::uint32_t ContiguousRow = 0x80000000u;

    // Eight-wide where the build and this CPU can; four-wide everywhere else. Both give the same bits.
    static Width Widest();

    // Triangles as three vertex indices each, all below vertexCount, wound so that (b - a) x (c - a) is outward.
    void Plan(std::span<const int> triangles, std::size_t vertexCount);
    void Clear();
    std::size_t VertexCount() const { return vertexCount; }

    // Writes normals[firstVertex] to normals[endVertex - 1] and nothing else. `positions` holds VertexCount()
    // positions and one readable element past them (sixteen bytes are read at a time).
    void Compute(const Vector3* positions, Vector3* normals, std::size_t firstVertex, std::size_t endVertex) const;
    void Compute(const Vector3* positions, Vector3* normals, std::size_t firstVertex, std::size_t endVertex,
                 Width width) const;

private:
    // Groups whose sums are taken before any of them is normalized.
    static constexpr std::size_t NormalizeBatch = 8;
    // Writes the normals of whole groups, GroupVertices normals a group, from `out` on.
    using GroupPass = void (*)(const NormalStencil& stencil, const Vector3* positions, std::size_t firstGroup,
                               std::size_t endGroup, Vector3* out);
    static void FourWideGroups(const NormalStencil& stencil, const Vector3* positions, std::size_t firstGroup,
                               std::size_t endGroup, Vector3* out);
#if ENGINE_NORMALS_EIGHT_WIDE
    static void EightWideGroups(const NormalStencil& stencil, const Vector3* positions, std::size_t firstGroup,
                                std::size_t endGroup, Vector3* out);
#endif

    std::size_t vertexCount = 0;
    // Group g's rows are rowWords[groupRows[g]] to rowWords[groupRows[g + 1] - 1], one vertex a lane in each: first
    // the lanes' own vertices, then their fans, each padded with the lane's own vertex to the group's longest fan.
    // Lanes past the last vertex repeat the last vertex and are never stored. A row of vertices that follow each
    // other in the mesh (most rows of a grid) is its first vertex with ContiguousRow set, read as one block of
    // packed positions; any other row is where its GroupVertices indices start in laneIndices.
    std::vector<std::uint32_t> groupRows;
    std::vector<std::uint32_t> rowWords;
    std::vector<std::uint32_t> laneIndices;
};

}  // namespace engine
