#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

// The GL buffers of the meshes drawn, kept in step with them: each stream of a mesh that changed (the slime's
// positions and normals, every frame it moves) is uploaded again before it is drawn, and only that stream.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Binds the mesh's vertex array, up to date, and gives its index count; 0 (nothing bound) for an empty mesh.
    int Bind(const MeshRef& mesh);

    // How far a bound mesh reached along z when it was first drawn: a body's depth at rest, which squishing it later
    // does not change. 0 for a mesh never bound.
    float FirstDepth(const Mesh& mesh) const;

    // Frees the buffers of meshes that no longer exist.
    void Sweep();

    // How many streams (positions, normals, texture coordinates, indices) were sent to GL so far.
    std::uint64_t StreamUploads() const { return streamUploads; }

private:
    struct Buffers {
        std::weak_ptr<const Mesh> mesh;
        unsigned vertexArray = 0;
        unsigned positions = 0;
        unsigned normals = 0;
        unsigned uv = 0;
        unsigned indices = 0;
        std::uint64_t positionsVersion = UINT64_MAX;
        std::uint64_t normalsVersion = UINT64_MAX;
        std::uint64_t uvVersion = UINT64_MAX;
        std::uint64_t trianglesVersion = UINT64_MAX;
        int indexCount = 0;
        float firstDepth = 0.0f;
        bool hasNormals = false;
        bool hasUv = false;
    };

    static Buffers Create(const MeshRef& mesh);
    void Upload(Buffers& buffers, const Mesh& mesh);
    static void Delete(const Buffers& buffers);

    std::unordered_map<const Mesh*, Buffers> meshes;
    std::uint64_t streamUploads = 0;
};

}  // namespace engine
