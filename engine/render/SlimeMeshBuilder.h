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
    // 0 keeps the outline the bounds' rectangle, every outline vertex on a bounds edge; towards 1 the outline
    // rounds into the inscribed ellipse, and then only the four outline vertices at the bounds' extremes lie on
    // a bounds edge.
    float roundness = 0.0f;
};

// The slime's soft cushion: a grid flat in local x-y that bulges smoothly towards -z, where the camera looks
// from, with front faces (and normals) towards -z and texture coordinates spanning its bounds.
class SlimeMeshBuilder {
public:
    static Mesh Build(const SlimeMeshSettings& settings = {});
};

}  // namespace engine
