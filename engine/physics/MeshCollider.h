#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

// The triangles of a mesh, both faces of each. The collider keeps the shape the mesh had when it was given:
// editing that mesh later (a deformer denting the object's copy) does not move the collider, which stays on the
// rest shape until it is given a mesh again.
class MeshCollider : public Collider {
public:
    const MeshRef& SharedMesh() const { return mesh; }
    void SetSharedMesh(MeshRef value);

protected:
    // Without a mesh of its own, takes the one the object's MeshFilter draws.
    void Awake() override;
    bool IntersectLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const override;

private:
    // Bounding volume hierarchy node: an inner node's children are `first` and `first + 1`; a leaf holds
    // `count` triangles from `first` on.
    struct Node {
        Vector3 min;
        Vector3 max;
        int first = 0;
        int count = 0;
    };
    struct Triangle {
        Vector3 a, b, c;
        int index = 0;
    };

    void Build();
    void Split(int node, int begin, int end);

    MeshRef mesh;
    std::vector<Triangle> triangles;
    std::vector<Node> nodes;
};

}  // namespace engine
