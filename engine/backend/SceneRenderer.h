#pragma once

#include <array>
#include <memory>

#include "engine/backend/ContactShadow.h"
#include "engine/backend/GlProgram.h"
#include "engine/backend/MeshCache.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class TextureCache;
class World;

// Draws every shown mesh renderer through every enabled camera, in the order they were enabled, the first
// camera clearing the screen to its background: the contact shadows of the renderers that cast one, then opaque
// surfaces, then those whose base colour lets light through, blended. One shader, built once for each pattern, serves
// every material, shading it as a wet, translucent body (see the fragment shader for how).
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);

    void Render(World& world, int pixelWidth, int pixelHeight);
    // Draws one mesh, placed at the origin, with a material seen through `viewProjection` from `eye`, into the
    // bound framebuffer over what it holds and without blending: how the pickers' pictures of materials are made.
    void DrawAlone(const MeshRef& mesh, const Material& material, const Matrix4x4& viewProjection, Vector3 eye);
    MeshCache& Meshes() { return meshes; }

private:
    // One pattern's program and where its uniforms are.
    struct MeshProgram {
        explicit MeshProgram(SurfacePattern pattern);
        GlProgram program;
        int model, viewProjection, normalMatrix, cameraPosition, lightDirection;
        int baseColor, specularColor, glossiness, rimColor, rimPower, hasTexture, texture, patternColor;
        int inverseDepth;
    };

    void UseProgram();
    void SetView(const Matrix4x4& viewProjection, Vector3 eye);
    MeshProgram& Use(SurfacePattern pattern);
    void DrawMeshes(World& world, bool translucent);
    void DrawContactShadows(World& world, const Matrix4x4& viewProjection);
    void DrawMesh(const MeshRef& mesh, const Material& material, const Matrix4x4& model);
    void SetMaterial(const MeshProgram& program, const Material& material);

    TextureCache& textures;
    MeshCache meshes;
    ContactShadow shadows;
    std::array<std::unique_ptr<MeshProgram>, static_cast<std::size_t>(SurfacePattern::Marble) + 1> programs;
    MeshProgram* current = nullptr;
    Matrix4x4 view = Matrix4x4::Identity();
    Vector3 viewEye{};
};

}  // namespace engine
