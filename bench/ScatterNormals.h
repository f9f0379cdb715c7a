#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Float4.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace squish::bench {

// The mesh normals as they were computed before the gathered stencil, kept as the benchmarks' reference: face
// normals scattered into four-wide per-vertex sums, neighbouring triangles that share an edge paired into one
// entry, and groups of four vertices normalized as soon as all their faces are in. Single-threaded only: every
// entry adds into the sums of several vertices.
class ScatterNormals {
public:
    ScatterNormals(std::span<const int> triangles, std::size_t vertexCount) : vertexCount(vertexCount) {
        Plan(triangles);
    }

    // `positions` holds the vertices and one readable element past them.
    void Compute(const engine::Vector3* positions, engine::Vector3* normals) {
        using engine::Float4;
        const std::size_t groups = (vertexCount + 3) / 4;
        if (sums.size() != groups * 16) sums.assign(groups * 16, 0.0f);
        float* sum = sums.data();
        const auto load = [positions](int index) { return Float4::Load(&positions[index].x); };
        const auto add = [sum](int vertex, Float4 face) {
            float* at = sum + 4 * static_cast<std::ptrdiff_t>(vertex);
            (Float4::Load(at) + face).Store(at);
        };
        std::size_t normalized = 0;
        for (std::size_t e = 0; e < ready.size(); ++e) {
            const int* entry = plan.data() + 4 * e;
            const Float4 px = load(entry[0]), p1 = load(entry[1]), p2 = load(entry[2]);
            const Float4 first = Cross3(p1 - px, p2 - px);
            if (entry[3] >= 0) {
                const Float4 py = load(entry[3]);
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
            if (const std::size_t done = ready[e] / 4; done >= normalized + Batch) {
                while (normalized < done) NormalizeGroup(normals, normalized++);
            }
        }
        while (normalized < groups) NormalizeGroup(normals, normalized++);
    }

private:
    static constexpr std::size_t Batch = 32;

    void Plan(std::span<const int> triangles) {
        const std::size_t count = triangles.size() / 3;
        for (std::size_t t = 0; t < count; ++t) {
            const int* first = &triangles[3 * t];
            bool paired = false;
            for (int r = 0; r < 3 && !paired && t + 1 < count; ++r) {
                const int x = first[r], s1 = first[(r + 1) % 3], s2 = first[(r + 2) % 3];
                const int* second = first + 3;
                for (int q = 0; q < 3 && !paired; ++q) {
                    if (second[q] != s2 || second[(q + 1) % 3] != s1) continue;
                    plan.insert(plan.end(), {x, s1, s2, second[(q + 2) % 3]});
                    paired = true;
                }
            }
            if (paired) {
                ++t;
            } else {
                plan.insert(plan.end(), {first[0], first[1], first[2], -1});
            }
        }
        const std::size_t entries = plan.size() / 4;
        std::vector<std::ptrdiff_t> lastUse(vertexCount, -1);
        for (std::size_t e = 0; e < entries; ++e)
            for (std::size_t k = 0; k < 4; ++k)
                if (const int v = plan[4 * e + k]; v >= 0)
                    lastUse[static_cast<std::size_t>(v)] = static_cast<std::ptrdiff_t>(e);
        ready.resize(entries);
        std::size_t done = 0;
        std::ptrdiff_t latest = -1;
        for (std::size_t e = 0; e < entries; ++e) {
            while (done < vertexCount && std::max(latest, lastUse[done]) <= static_cast<std::ptrdiff_t>(e))
                latest = std::max(latest, lastUse[done++]);
            ready[e] = static_cast<std::uint32_t>(done);
        }
    }

    void NormalizeGroup(engine::Vector3* normals, std::size_t group) {
        using engine::Float4;
        float* block = sums.data() + 16 * group;
        Float4 x = Float4::Load(block), y = Float4::Load(block + 4), z = Float4::Load(block + 8),
               w = Float4::Load(block + 12);
        for (int row = 0; row < 4; ++row) Float4::Zero().Store(block + 4 * row);
        Transpose(x, y, z, w);
        const Float4 length = Sqrt(x * x + y * y + z * z);
        const Float4 inverse =
            KeepWhere(length > Float4::Broadcast(engine::Mathf::NormalizeEpsilon), Float4::Broadcast(1.0f) / length);
        StorePacked3(x * inverse, y * inverse, z * inverse, &normals[4 * group].x,
                     std::min<std::size_t>(4, vertexCount - 4 * group));
    }

    std::size_t vertexCount;
    // Four indices an entry: (x, s1, s2, y) for the paired triangles (x, s1, s2) and (y, s2, s1), or (a, b, c, -1).
    std::vector<int> plan;
    // How many leading vertices have all their faces in after each entry.
    std::vector<std::uint32_t> ready;
    std::vector<float> sums;
};

}  // namespace squish::bench
