#include "engine/render/SlimeMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/EngineError.h"

namespace engine {
namespace {

// A point of the square [-1, 1]^2 moved along its ray from the middle, so that each square ring of the grid lands
// on the superellipse |x|^n + |y|^n = s^n of the same s (its larger coordinate): the outline (s = 1) is the
// superellipse itself, smooth all round for any finite n, and the rings inside are smaller copies of it. The rays
// and rings keep every cell a proper quadrilateral, corners included; n = 0 stands for the square itself.
Vector2 OntoSuperellipse(Vector2 g, float n) {
    const float s = std::max(std::abs(g.x), std::abs(g.y));
    if (n <= 0.0f || s <= 0.0f) return g;
    const float norm = std::pow(std::pow(std::abs(g.x) / s, n) + std::pow(std::abs(g.y) / s, n), 1.0f / n);
    return g * (1.0f / norm);
}

// The height over the ring s: 1 in the middle, 0 on the outline, a dome that rises steeply from the outline and
// rounds over the top like a drop of something thick.
float Dome(float s) { return std::sqrt(std::max(0.0f, 1.0f - s * s * s)); }

// Each cell is cut along the diagonal that runs out from the middle, so the mesh is its own mirror image across
// both axes (shading as symmetric as the shape) and the cells at the outline's corners are cut through their
// corner rather than into a sliver along the outline.
void AppendCell(std::vector<int>& triangles, int corner, int right, int up, int diagonal, bool outwardRising) {
    // Clockwise seen from -z, so (b - a) x (c - a) points towards -z.
    if (outwardRising) {
        triangles.insert(triangles.end(), {corner, up, diagonal, corner, diagonal, right});
    } else {
        triangles.insert(triangles.end(), {corner, up, right, right, up, diagonal});
    }
}

float GridCoordinate(int index, int count) {
    // Outline vertices land exactly on +-1, so they are exactly on the bounds.
    if (index == count - 1) return 1.0f;
    return -1.0f + 2.0f * static_cast<float>(index) / static_cast<float>(count - 1);
}

}  // namespace

Mesh SlimeMeshBuilder::Build(const SlimeMeshSettings& settings) {
    if (settings.columns < 2 || settings.rows < 2)
        throw EngineError("A slime mesh needs at least two vertices along each side.");
    const int columns = settings.columns, rows = settings.rows;
    const float roundness = Mathf::Clamp01(settings.roundness);
    // Roundness 1 is the ellipse (n = 2); towards 0 the outline squares off.
    const float exponent = roundness > 0.0f ? 2.0f / roundness : 0.0f;
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    positions.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    uv.reserve(positions.capacity());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Vector2 grid{GridCoordinate(column, columns), GridCoordinate(row, rows)};
            const Vector2 shape = OntoSuperellipse(grid, exponent);
            const float ring = std::max(std::abs(grid.x), std::abs(grid.y));
            positions.push_back(
                {shape.x * 0.5f * settings.width, shape.y * 0.5f * settings.height, -settings.depth * Dome(ring)});
            uv.push_back({(shape.x + 1.0f) * 0.5f, (shape.y + 1.0f) * 0.5f});
        }
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1) * 6);
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            const int corner = row * columns + column, right = corner + 1, up = corner + columns, diagonal = up + 1;
            // Twice the cell's centre, relative to the grid's: its signs say which quarter the cell is in.
            const int centreX = 2 * column + 2 - columns, centreY = 2 * row + 2 - rows;
            AppendCell(triangles, corner, right, up, diagonal, (centreX >= 0) == (centreY >= 0));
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
