/*
 * Files one vertex array and four GL buffers under the address of each mesh drawn. Bind finds or
 * creates the entry, binds its vertex array, and has Upload compare the mesh's version numbers
 * with those last sent, so an unchanged stream costs one comparison. Entries hold their mesh
 * weakly: Sweep, or a Bind that meets a reused address, frees the buffers of a dead mesh, and the
 * destructor frees the rest. All of these, the destructor included, need the GL context current.
 */
#include "engine/backend/MeshCache.h"

#include "engine/backend/Gl.h"

namespace engine {
namespace {

// These numbers must match the layout locations in the vertex shader that draws the mesh.
enum Attribute : GLuint { PositionAttribute = 0, NormalAttribute = 1, UvAttribute = 2 };

// A stream the mesh lacks is not read from a buffer: every vertex gets the same value.
template <typename T>
bool Stream(GLuint buffer, GLuint attribute, int components, std::span<const T> values, std::size_t count) {
    // A stream of another length than the vertex count is left out whole, since a draw could
    // otherwise read past its end.
    if (values.size() != count || count == 0) {
        glDisableVertexAttribArray(attribute);
        return false;
    }
    // Bound before the pointer call, which records the current array buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A fresh store each time: the driver need not wait for draws that still read last frame's positions.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size_bytes()), values.data(), GL_DYNAMIC_DRAW);
    glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, sizeof(T), nullptr);
    glEnableVertexAttribArray(attribute);
    return true;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, buffers] : meshes) Delete(buffers);
}

int MeshCache::Bind(const MeshRef& mesh) {
    if (!mesh || mesh->VertexCount() == 0 || mesh->TriangleCount() == 0) return 0;
    auto found = meshes.find(mesh.get());
    // An address can come back for a new mesh once the old one is gone.
    if (found != meshes.end() && found->second.mesh.lock() != mesh) {
        // A dead mesh locks to null, which never equals the mesh asked for. The entry holds the
        // buffers' names, so they are freed before it goes.
        Delete(found->second);
        meshes.erase(found);
        found = meshes.end();
    }
    if (found == meshes.end()) found = meshes.emplace(mesh.get(), Create(mesh)).first;
    Buffers& buffers = found->second;
    glBindVertexArray(buffers.vertexArray);
    Upload(buffers, *mesh);
    // These constant values belong to the context, not to the vertex array, so they are set at
    // each Bind, even when nothing was uploaded.
    if (!buffers.hasNormals) glVertexAttrib3f(NormalAttribute, 0.0f, 0.0f, -1.0f);
    if (!buffers.hasUv) glVertexAttrib2f(UvAttribute, 0.0f, 0.0f);
    return buffers.indexCount;
}

float MeshCache::FirstDepth(const Mesh& mesh) const {
    const auto found = meshes.find(&mesh);
    return found != meshes.end() ? found->second.firstDepth : 0.0f;
}

MeshCache::Buffers MeshCache::Create(const MeshRef& mesh) {
    Buffers buffers;
    buffers.mesh = mesh;
    buffers.firstDepth = mesh->GetBounds().Size().z;
    glGenVertexArrays(1, &buffers.vertexArray);
    GLuint names[4];
    glGenBuffers(4, names);
    buffers.positions = names[0];
    buffers.normals = names[1];
    buffers.uv = names[2];
    buffers.indices = names[3];
    return buffers;
}

// Called with the mesh's vertex array bound.
void MeshCache::Upload(Buffers& buffers, const Mesh& mesh) {
    // Versions start at UINT64_MAX, so a new entry's first pass through here runs all four
    // uploads.
    const auto refresh = [this](std::uint64_t& uploaded, std::uint64_t current, auto&& upload) {
        if (uploaded == current) return;
        upload();
        uploaded = current;
        ++streamUploads;
    };
    refresh(buffers.trianglesVersion, mesh.TrianglesVersion(), [&] {
        const std::span<const int> triangles = mesh.Triangles();
        // The vertex array remembers this binding, which is where a later indexed draw finds its
        // indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size_bytes()), triangles.data(),
                     GL_STATIC_DRAW);
        buffers.indexCount = static_cast<int>(triangles.size());
    });
    const auto count = static_cast<std::size_t>(mesh.VertexCount());
    refresh(buffers.positionsVersion, mesh.PositionsVersion(),
            [&] { Stream(buffers.positions, PositionAttribute, 3, mesh.Vertices(), count); });
    refresh(buffers.normalsVersion, mesh.NormalsVersion(),
            [&] { buffers.hasNormals = Stream(buffers.normals, NormalAttribute, 3, mesh.Normals(), count); });
    refresh(buffers.uvVersion, mesh.UVVersion(),
            [&] { buffers.hasUv = Stream(buffers.uv, UvAttribute, 2, mesh.UV(), count); });
}

void MeshCache::Delete(const Buffers& buffers) {
    const GLuint names[4] = {buffers.positions, buffers.normals, buffers.uv, buffers.indices};
    glDeleteBuffers(4, names);
    glDeleteVertexArrays(1, &buffers.vertexArray);
}

void MeshCache::Sweep() {
    std::erase_if(meshes, [](auto& item) {
        if (!item.second.mesh.expired()) return false;
        Delete(item.second);
        return true;
    });
}

}  // namespace engine
