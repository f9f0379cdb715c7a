#pragma once

#include "engine/render/Mesh.h"

namespace engine {

struct SlimeMeshSettings {
    // Vertices along x and along y, at least two each; the mesh has columns * rows vertices.
    int columns = 64;
    int rows = 64;
    // Extent in local x and y, centred on the origin.
    float width = 2.0f;
    float height = 2.0f;
    // How far the middle bulges out along -z; the outline stays at z = 0.
    float depth = 0.3f;
    // 0 keeps the outline the bounds' rectangle, every outline vertex on a bounds edge; above 0 the outline is a
    // superellipse, smooth all round, squarer towards 0 and the inscribed ellipse at 1, and only the outline
    // vertices at the bounds' extremes lie on a bounds edge.
    float roundness = 0.0f;
};

// The slime's body: a grid in local x-y whose rings follow the outline, domed smoothly towards -z, where the camera
// looks from, with front faces (and normals) towards -z and texture coordinates spanning its bounds. With odd counts
// of columns and rows the mesh, its triangles and normals included, is its own mirror image across both axes.
class SlimeMeshBuilder {
public:
    static Mesh Build(const SlimeMeshSettings& settings = {});
};

}  // namespace engine
