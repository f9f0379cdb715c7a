#include "engine/render/NormalStencil.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/math/Float4.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

using Face = std::array<std::uint32_t, 2>;

// Appends v's fan: the faces around it as chains of neighbours in which each consecutive pair is a face, parted
// by v itself. A face whose first corner is no face's second corner begins an open fan, so those go first and an
// open fan is read whole from its start; what is left is closed fans (or non-manifold leftovers).
void AppendFan(std::uint32_t v, std::span<const Face> faces, std::vector<std::uint32_t>& fan,
               std::vector<std::uint32_t>& byFirst, std::vector<std::uint32_t>& seconds, std::vector<bool>& used) {
    const std::size_t n = faces.size();
    byFirst.resize(n);
    seconds.resize(n);
    used.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        byFirst[i] = static_cast<std::uint32_t>(i);
        seconds[i] = faces[i][1];
    }
    std::stable_sort(byFirst.begin(), byFirst.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return faces[a][0] < faces[b][0]; });
    std::sort(seconds.begin(), seconds.end());
    const auto unusedStartingAt = [&](std::uint32_t corner) -> std::ptrdiff_t {
        auto it = std::lower_bound(byFirst.begin(), byFirst.end(), corner,
                                   [&](std::uint32_t face, std::uint32_t c) { return faces[face][0] < c; });
        for (; it != byFirst.end() && faces[*it][0] == corner; ++it)
            if (!used[*it]) return *it;
        return -1;
    };
    const std::size_t fanStart = fan.size();
    const auto chainFrom = [&](std::size_t first) {
        if (fan.size() != fanStart) fan.push_back(v);
        fan.push_back(faces[first][0]);
        std::size_t face = first;
        for (;;) {
            used[face] = true;
            fan.push_back(faces[face][1]);
            const std::ptrdiff_t next = unusedStartingAt(faces[face][1]);
            if (next < 0) return;
            face = static_cast<std::size_t>(next);
        }
    };
    for (std::size_t i = 0; i < n; ++i)
        if (!used[i] && !std::binary_search(seconds.begin(), seconds.end(), faces[i][0])) chainFrom(i);
    for (std::size_t i = 0; i < n; ++i)
        if (!used[i]) chainFrom(i);
}

struct Lanes {
    Float4 x, y, z;
};

// Four vertices' positions, one axis a lane; each load takes sixteen bytes, one float past the vertex.
[[gnu::always_inline]] inline Lanes Gather(const float* positions, const std::uint32_t* index) {
    Float4 a = Float4::Load(positions + 3 * std::size_t{index[0]}),
           b = Float4::Load(positions + 3 * std::size_t{index[1]}),
           c = Float4::Load(positions + 3 * std::size_t{index[2]}),
           d = Float4::Load(positions + 3 * std::size_t{index[3]});
    Transpose(a, b, c, d);
    return {a, b, c};
}

Lanes Offset(const Lanes& p, const Lanes& from) { return {p.x - from.x, p.y - from.y, p.z - from.z}; }

// A row's four lanes from `half` (0 or 1) of the group.
[[gnu::always_inline]] inline Lanes LoadRow(const float* positions, std::uint32_t word,
                                            const std::uint32_t* laneIndices, std::size_t half) {
    if (word & NormalStencil::ContiguousRow) {
        Lanes row;
        LoadPacked3(positions + 3 * (std::size_t{word & ~NormalStencil::ContiguousRow} + 4 * half), row.x, row.y,
                    row.z);
        return row;
    }
    return Gather(positions, laneIndices + word + 4 * half);
}

// Half a group: the face sums of its four lanes from `half` on.
Lanes FaceSums(const float* positions, std::span<const std::uint32_t> words, const std::uint32_t* laneIndices,
               std::size_t half) {
    const Lanes centre = LoadRow(positions, words[0], laneIndices, half);
    Lanes sum{Float4::Zero(), Float4::Zero(), Float4::Zero()};
    if (words.size() > 1) {
        Lanes previous = Offset(LoadRow(positions, words[1], laneIndices, half), centre);
        for (std::size_t k = 2; k < words.size(); ++k) {
            const Lanes next = Offset(LoadRow(positions, words[k], laneIndices, half), centre);
            sum.x = sum.x + (previous.y * next.z - previous.z * next.y);
            sum.y = sum.y + (previous.z * next.x - previous.x * next.z);
            sum.z = sum.z + (previous.x * next.y - previous.y * next.x);
            previous = next;
        }
    }
    return sum;
}

// A lane whose sum vanished (its fan folded flat or collapsed to a point) has no direction of its own and keeps the
// normal it had, which a mesh starts with at rest.
void StoreNormalized(const Lanes& sum, Vector3* out) {
    const Float4 length = Sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    const Float4 directed = length > Float4::Broadcast(Mathf::NormalizeEpsilon);
    // One division for the three axes; the product is within a rounding of dividing each.
    const Float4 inverse = Float4::Broadcast(1.0f) / length;
    Float4 oldX, oldY, oldZ;
    LoadPacked3(&out->x, oldX, oldY, oldZ);
    StorePacked3(Select(directed, sum.x * inverse, oldX), Select(directed, sum.y * inverse, oldY),
                 Select(directed, sum.z * inverse, oldZ), &out->x, 4);
}

}  // namespace

NormalStencil::Width NormalStencil::Widest() {
#if ENGINE_NORMALS_EIGHT_WIDE
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2) return Width::Eight;
#endif
    return Width::Four;
}

void NormalStencil::Plan(std::span<const int> triangles, std::size_t count) {
    vertexCount = count;
    groupRows.clear();
    rowWords.clear();
    laneIndices.clear();
    assert(count < ContiguousRow && "too many vertices for the normals plan");
    // Each vertex's faces in triangle order, as its triangle's other two corners in winding order: a rotation,
    // so each face's normal is still (b - a) x (c - a) up to rounding.
    std::vector<std::uint32_t> faceStart(count + 1, 0);
    for (const int v : triangles) ++faceStart[static_cast<std::size_t>(v) + 1];
    for (std::size_t v = 0; v < count; ++v) faceStart[v + 1] += faceStart[v];
    std::vector<Face> faces(triangles.size());
    std::vector<std::uint32_t> cursor(faceStart.begin(), faceStart.end() - 1);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (std::size_t c = 0; c < 3; ++c)
            faces[cursor[static_cast<std::size_t>(triangles[t + c])]++] = {
                static_cast<std::uint32_t>(triangles[t + (c + 1) % 3]),
                static_cast<std::uint32_t>(triangles[t + (c + 2) % 3])};

    std::vector<std::uint32_t> fanStart(count + 1, 0), fans, byFirst, seconds;
    std::vector<bool> used;
    for (std::size_t v = 0; v < count; ++v) {
        AppendFan(static_cast<std::uint32_t>(v),
                  std::span(faces).subspan(faceStart[v], faceStart[v + 1] - faceStart[v]), fans, byFirst, seconds,
                  used);
        fanStart[v + 1] = static_cast<std::uint32_t>(fans.size());
    }

    const std::size_t groups = (count + GroupVertices - 1) / GroupVertices;
    groupRows.resize(groups + 1, 0);
    for (std::size_t g = 0; g < groups; ++g) {
        std::size_t longest = 0;
        for (std::size_t lane = 0; lane < GroupVertices; ++lane)
            if (const std::size_t v = g * GroupVertices + lane; v < count)
                longest = std::max<std::size_t>(longest, fanStart[v + 1] - fanStart[v]);
        for (std::size_t k = 0; k <= longest; ++k) {
            std::array<std::uint32_t, GroupVertices> row;
            for (std::size_t lane = 0; lane < GroupVertices; ++lane) {
                const std::size_t v = std::min(g * GroupVertices + lane, count - 1);
                const std::size_t length = g * GroupVertices + lane < count ? fanStart[v + 1] - fanStart[v] : 0;
                row[lane] = k >= 1 && k <= length ? fans[fanStart[v] + k - 1] : static_cast<std::uint32_t>(v);
            }
            bool contiguous = true;
            for (std::size_t lane = 1; lane < GroupVertices; ++lane)
                contiguous = contiguous && row[lane] == row[0] + lane;
            if (contiguous) {
                rowWords.push_back(row[0] | ContiguousRow);
            } else {
                rowWords.push_back(static_cast<std::uint32_t>(laneIndices.size()));
                laneIndices.insert(laneIndices.end(), row.begin(), row.end());
            }
        }
        groupRows[g + 1] = static_cast<std::uint32_t>(rowWords.size());
    }
}

void NormalStencil::Clear() {
    vertexCount = 0;
    groupRows.clear();
    rowWords.clear();
    laneIndices.clear();
}

void NormalStencil::Compute(const Vector3* positions, Vector3* normals, std::size_t firstVertex,
                            std::size_t endVertex) const {
    Compute(positions, normals, firstVertex, endVertex, Widest());
}

void NormalStencil::Compute(const Vector3* positions, Vector3* normals, std::size_t firstVertex, std::size_t endVertex,
                            [[maybe_unused]] Width width) const {
    assert(firstVertex <= endVertex && endVertex <= vertexCount && "normals range outside the mesh");
    if (firstVertex >= endVertex) return;
#if ENGINE_NORMALS_EIGHT_WIDE
    const GroupPass pass = width == Width::Eight ? &EightWideGroups : &FourWideGroups;
#else
    assert(width == Width::Four && "no eight-wide normals in this build");
    const GroupPass pass = &FourWideGroups;
#endif
    // Groups the range covers whole are written in place; a group cut by either end of the range goes through a
    // scratch group, and only its lanes in range are copied out. The last group is cut whenever the vertex count is
    // not a multiple of the group, so its padding lanes are never stored.
    const std::size_t wholeEnd = endVertex / GroupVertices;
    for (std::size_t g = firstVertex / GroupVertices; g * GroupVertices < endVertex;) {
        if (g * GroupVertices >= firstVertex && g < wholeEnd) {
            pass(*this, positions, g, wholeEnd, normals + g * GroupVertices);
            g = wholeEnd;
            continue;
        }
        const std::size_t from = std::max(firstVertex, g * GroupVertices),
                          to = std::min(endVertex, (g + 1) * GroupVertices);
        // Holding the normals the range's lanes had, which a lane without a direction keeps.
        std::array<Vector3, GroupVertices> scratch{};
        std::copy(normals + from, normals + to,
                  scratch.begin() + static_cast<std::ptrdiff_t>(from - g * GroupVertices));
        pass(*this, positions, g, g + 1, scratch.data());
        std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(from - g * GroupVertices),
                  scratch.begin() + static_cast<std::ptrdiff_t>(to - g * GroupVertices), normals + from);
        ++g;
    }
}

void NormalStencil::FourWideGroups(const NormalStencil& stencil, const Vector3* positions, std::size_t firstGroup,
                                   std::size_t endGroup, Vector3* out) {
    const float* floats = &positions->x;
    // Sums of a batch of groups first, then their normalization: the square roots and divisions of neighbouring
    // groups overlap instead of each ending its group's chain.
    std::array<Lanes, 2 * NormalizeBatch> sums;
    for (std::size_t batch = firstGroup; batch < endGroup; batch += NormalizeBatch) {
        const std::size_t groups = std::min(NormalizeBatch, endGroup - batch);
        for (std::size_t i = 0; i < groups; ++i) {
            const std::size_t g = batch + i;
            const std::span<const std::uint32_t> words(stencil.rowWords.data() + stencil.groupRows[g],
                                                       stencil.groupRows[g + 1] - stencil.groupRows[g]);
            sums[2 * i] = FaceSums(floats, words, stencil.laneIndices.data(), 0);
            sums[2 * i + 1] = FaceSums(floats, words, stencil.laneIndices.data(), 1);
        }
        for (std::size_t i = 0; i < 2 * groups; ++i) StoreNormalized(sums[i], out + 4 * i);
        out += groups * GroupVertices;
    }
}

}  // namespace engine
