#include "engine/render/SlimeMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/EngineError.h"

namespace engine {
namespace {

// Pulls a point of the square [-1, 1]^2 towards the disc it encloses: roundness 0 leaves the square as it is,
// 1 gives the disc. The square-to-disc map is smooth inside the square, so the surface shows no creases.
Vector2 Round(Vector2 p, float roundness) {
    const Vector2 disc{p.x * std::sqrt(1.0f - p.y * p.y * 0.5f), p.y * std::sqrt(1.0f - p.x * p.x * 0.5f)};
    return p + (disc - p) * roundness;
}

// 1 in the middle, 0 on the outline, flat on top and steep at the edge.
float Bulge(Vector2 p) {
    const float along = 1.0f - p.x * p.x * p.x * p.x, across = 1.0f - p.y * p.y * p.y * p.y;
    return std::sqrt(std::max(0.0f, along * across));
}

}  // namespace

Mesh SlimeMeshBuilder::Build(const SlimeMeshSettings& settings) {
    if (settings.columns < 2 || settings.rows < 2)
        throw EngineError("A slime mesh needs at least two vertices along each side.");
    const int columns = settings.columns, rows = settings.rows;
    const float roundness = Mathf::Clamp01(settings.roundness);
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    positions.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    uv.reserve(positions.capacity());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Outline vertices land exactly on +-1, so they are exactly on the bounds.
            const Vector2 grid{
                column == columns - 1 ? 1.0f
                                      : -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(columns - 1),
                row == rows - 1 ? 1.0f : -1.0f + 2.0f * static_cast<float>(row) / static_cast<float>(rows - 1)};
            const Vector2 shape = Round(grid, roundness);
            positions.push_back(
                {shape.x * 0.5f * settings.width, shape.y * 0.5f * settings.height, -settings.depth * Bulge(grid)});
            uv.push_back({(shape.x + 1.0f) * 0.5f, (shape.y + 1.0f) * 0.5f});
        }
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1) * 6);
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            const int corner = row * columns + column, right = corner + 1, up = corner + columns, diagonal = up + 1;
            // Clockwise seen from -z, so (b - a) x (c - a) points towards -z.
            triangles.insert(triangles.end(), {corner, up, right, right, up, diagonal});
        }
    }
    Mesh mesh("Slime");
    mesh.SetVertices(positions);
    mesh.SetUV(uv);
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateNormals();
    return mesh;
}

}  // namespace engine
