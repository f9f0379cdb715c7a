/*
 * Turns a mesh into a tree of bounding boxes over copied triangles and answers local-space ray
 * queries from it. Giving the collider a mesh runs Build, which copies the corners and lets Split
 * reorder that array in place until each leaf is one contiguous run. IntersectLocal walks the tree
 * from node 0, skipping boxes beyond the nearest hit so far. Nodes refer to triangles by position,
 * so the two vectors must change together.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr int LeafSize = 4;
// A median split halves every node, so the tree is at most about log2(triangles) deep; this covers any mesh
// that fits in memory.
constexpr int MaxDepth = 64;

Vector3 Centroid(const Vector3& a, const Vector3& b, const Vector3& c) { return (a + b + c) * (1.0f / 3.0f); }

// Slab test of a box against a ray given by origin and reciprocal direction; the entry distance or infinity.
float EnterBox(Vector3 min, Vector3 max, Vector3 origin, Vector3 inverse, float maxT) {
    // Starting from 0 and maxT drops boxes behind the origin or past the nearest hit; an origin
    // inside the box enters at 0.
    float enter = 0.0f, leave = maxT;
    const float o[3] = {origin.x, origin.y, origin.z}, inv[3] = {inverse.x, inverse.y, inverse.z};
    const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
    for (int axis = 0; axis < 3; ++axis) {
        float near = (lo[axis] - o[axis]) * inv[axis], far = (hi[axis] - o[axis]) * inv[axis];
        if (near > far) std::swap(near, far);
        // Written so a NaN (a zero direction on a face of the box) keeps the interval as it is.
        enter = near > enter ? near : enter;
        leave = far < leave ? far : leave;
        if (enter > leave) return Mathf::Infinity;
    }
    return enter;
}

}  // namespace

void MeshCollider::SetSharedMesh(MeshRef value) {
    mesh = std::move(value);
    Build();
}

void MeshCollider::Awake() {
    // A mesh set before Awake wins over the filter's.
    if (mesh) return;
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) SetSharedMesh(filter->SharedMesh());
}

void MeshCollider::Build() {
    triangles.clear();
    nodes.clear();
    // Empty nodes are how IntersectLocal knows there is nothing to hit.
    if (!mesh || mesh->TriangleCount() == 0) return;
    const std::span<const Vector3> positions = mesh->Vertices();
    const std::span<const int> corners = mesh->Triangles();
    triangles.reserve(static_cast<std::size_t>(mesh->TriangleCount()));
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        // Split reorders the array, so each triangle carries its number in the mesh: corners 6 to
        // 8 give index 2.
        triangles.push_back({positions[static_cast<std::size_t>(corners[i])],
                             positions[static_cast<std::size_t>(corners[i + 1])],
                             positions[static_cast<std::size_t>(corners[i + 2])], static_cast<int>(i / 3)});
    }
    // An estimate: ten triangles make seven nodes but reserve six. The vector may grow during
    // Split, which therefore indexes nodes afresh and holds no reference across push_back.
    nodes.reserve(2 * triangles.size() / LeafSize + 1);
    nodes.push_back({});
    Split(0, 0, static_cast<int>(triangles.size()));
}

// Fits the node's box to triangles [begin, end), then keeps them as a leaf or shares them between
// two children. The range must not be empty and the node must already exist.
void MeshCollider::Split(int node, int begin, int end) {
    Vector3 min = triangles[static_cast<std::size_t>(begin)].a, max = min;
    Vector3 centroidMin =
                Centroid(triangles[static_cast<std::size_t>(begin)].a, triangles[static_cast<std::size_t>(begin)].b,
                         triangles[static_cast<std::size_t>(begin)].c),
            centroidMax = centroidMin;
    for (int i = begin; i < end; ++i) {
        const Triangle& t = triangles[static_cast<std::size_t>(i)];
        min = Vector3::Min(min, Vector3::Min(t.a, Vector3::Min(t.b, t.c)));
        max = Vector3::Max(max, Vector3::Max(t.a, Vector3::Max(t.b, t.c)));
        const Vector3 centroid = Centroid(t.a, t.b, t.c);
        centroidMin = Vector3::Min(centroidMin, centroid);
        centroidMax = Vector3::Max(centroidMax, centroid);
    }
    nodes[static_cast<std::size_t>(node)].min = min;
    nodes[static_cast<std::size_t>(node)].max = max;
    if (end - begin <= LeafSize) {
        nodes[static_cast<std::size_t>(node)].first = begin;
        // A count above zero marks a leaf; inner nodes keep 0.
        nodes[static_cast<std::size_t>(node)].count = end - begin;
        return;
    }
    const Vector3 spread = centroidMax - centroidMin;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const auto key = [axis](const Triangle& t) {
        const Vector3 c = Centroid(t.a, t.b, t.c);
        return axis == 0 ? c.x : (axis == 1 ? c.y : c.z);
    };
    const int middle = begin + (end - begin) / 2;
    // Only the halves matter, not the order within them, so a full sort is not needed. Cutting by
    // position leaves both halves non-empty even when all centroids coincide, so the recursion
    // ends.
    std::nth_element(triangles.begin() + begin, triangles.begin() + middle, triangles.begin() + end,
                     [&key](const Triangle& l, const Triangle& r) { return key(l) < key(r); });
    const int first = static_cast<int>(nodes.size());
    nodes[static_cast<std::size_t>(node)].first = first;
    // Both children are added before either is split, because the recursion appends nodes of its
    // own and the pair must stay adjacent.
    nodes.push_back({});
    nodes.push_back({});
    Split(first, begin, middle);
    Split(first + 1, middle, end);
}

bool MeshCollider::IntersectLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const {
    if (nodes.empty()) return false;
    const Vector3 inverse{1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z};
    float best = maxT;
    bool found = false;
    // Each visit pops one node and pushes at most two, so the stack grows with the tree's depth,
    // not its size.
    int stack[MaxDepth];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes[static_cast<std::size_t>(stack[--depth])];
        if (EnterBox(node.min, node.max, origin, inverse, best) == Mathf::Infinity) continue;
        if (node.count == 0) {
            stack[depth++] = node.first;
            stack[depth++] = node.first + 1;
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i) {
            // Both faces count, so the winding of the mesh does not matter.
            const Triangle& t = triangles[static_cast<std::size_t>(i)];
            // Solves origin + distance * direction = a + u * edge1 + v * edge2; the point is
            // inside when u and v are not negative and sum to at most 1.
            const Vector3 edge1 = t.b - t.a, edge2 = t.c - t.a;
            const Vector3 p = Vector3::Cross(direction, edge2);
            const float determinant = Vector3::Dot(edge1, p);
            if (determinant == 0.0f) continue;  // parallel to the plane
            const float inverseDeterminant = 1.0f / determinant;
            const Vector3 s = origin - t.a;
            const float u = Vector3::Dot(s, p) * inverseDeterminant;
            if (u < 0.0f || u > 1.0f) continue;
            const Vector3 q = Vector3::Cross(s, edge1);
            const float v = Vector3::Dot(direction, q) * inverseDeterminant;
            if (v < 0.0f || u + v > 1.0f) continue;
            const float distance = Vector3::Dot(edge2, q) * inverseDeterminant;
            // An equal distance passes, so a hit at exactly maxT counts and a later triangle wins
            // a tie.
            if (distance < 0.0f || distance > best) continue;
            best = distance;
            found = true;
            hit.t = distance;
            // Follows the winding, whichever side the ray came from.
            hit.normal = Vector3::Cross(edge1, edge2).Normalized();
            hit.triangleIndex = t.index;
        }
    }
    return found;
}

}  // namespace engine
