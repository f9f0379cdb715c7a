#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Holds the mesh an object is drawn with: a shared asset, until something asks for the object's own copy to
// edit, from then on that copy.
class MeshFilter : public Component {
public:
    // The mesh drawn: the shared asset, or this object's copy once GetMesh made it.
    const MeshRef& SharedMesh() const { return drawn; }
    // Also forgets an earlier copy, so the next GetMesh copies this mesh.
    void SetSharedMesh(MeshRef mesh);

    // This object's own copy of the shared mesh (an empty mesh when there is none), made on the first call;
    // editing it never alters the asset that other objects share.
    Mesh& GetMesh();

private:
    MeshRef drawn;
    std::shared_ptr<Mesh> instance;
};

}  // namespace engine
