#pragma once

#include <vector>

#include "engine/backend/GlProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

// Texture coordinates of a quad's corners: (u0, v0) at its bottom left, (u1, v1) at its top right.
struct QuadUv {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

// Draws tinted, textured rectangles in screen pixels (origin bottom left), as few draw calls as the changes of
// texture, clip and blending allow. Quads are drawn in the order they are given.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts drawing over a screen of this size, alpha-blended, unclipped.
    void Begin(int pixelWidth, int pixelHeight);
    void SetTexture(unsigned texture);
    // A single-channel texture whose red channel is coverage (a glyph atlas): drawn in the tint's colour with
    // the coverage as alpha. The shader reads the red channel itself, since not every GL can swizzle.
    void SetCoverageTexture(unsigned texture);
    // Only what lies inside the rectangle is drawn; null draws everywhere.
    void SetClip(const Rect* clip);
    void SetBlending(bool blend);
    void Add(const Rect& rect, const QuadUv& uv, Color color);
    // A rectangle with round corners of `radius` pixels (held to half its smaller side), its edge blended over
    // `softness` pixels: one for an antialiased edge, more for a shadow. Drawn with the current texture's
    // centre, so set the white texture first.
    void AddRounded(const Rect& rect, float radius, float softness, Color color);
    // Draws what was added; also at every change of state and when the buffer is full.
    void Flush();

private:
    void Bind(unsigned texture, bool isCoverage);

    // `shape` is the pixel's offset from the rectangle's centre, its half size, corner radius and softness;
    // a negative radius draws the plain textured quad.
    struct Vertex {
        float x, y, u, v, r, g, b, a;
        float offsetX, offsetY, halfWidth, halfHeight, radius, softness;
    };

    GlProgram program;
    int projection;
    int coverageUniform;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::vector<Vertex> vertices;
    unsigned texture = 0;
    bool coverage = false;
    bool clipping = false;
    Rect clip;
    bool blending = true;
};

}  // namespace engine
