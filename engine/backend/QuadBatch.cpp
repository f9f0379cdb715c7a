/*
 * Gathers textured and round-cornered quads in one vertex list and draws them with as few calls as
 * their state allows. Begin sets the GL state and the pixel size, the setters change texture, clip
 * or blending, and Add and AddRounded append four vertices a quad. A setter that really changes
 * something draws the waiting quads first, so they keep the state they were added under and the
 * order of drawing holds. The caller ends with Flush, since quads still waiting at the next Begin
 * are dropped.
 */
#include "engine/backend/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backend/Gl.h"

namespace engine {
namespace {

// Indices are 16-bit, as every GL has them: four vertices a quad.
constexpr std::size_t MaxQuads = 16384;

// Positions are pixels from the bottom left, mapped to clip space: on a screen 800 wide, x = 0
// gives -1, 400 gives 0 and 800 gives 1.
constexpr const char* VertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aOffset;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vOffset;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOffset = aOffset;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A negative radius in vShape.z marks a plain quad and skips the shape. For half sizes 50 and 20
// with radius 10, the offset (50, 0) gives corner (10, -10) and distance 10 + 0 - 10 = 0, so the
// edge itself has half the alpha. With softness 2, alpha is full one pixel inside and zero one
// pixel outside.
constexpr const char* FragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vOffset;
in vec4 vShape;
uniform sampler2D uTexture;
uniform bool uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uCoverage) texel = vec4(1.0, 1.0, 1.0, texel.r);
    vec4 color = texel * vColor;
    if (vShape.z >= 0.0) {
        // The signed distance to a rectangle with round corners, negative inside.
        vec2 corner = abs(vOffset) - vShape.xy + vShape.z;
        float distance = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - vShape.z;
        color.a *= clamp(0.5 - distance / vShape.w, 0.0, 1.0);
    }
    fragColor = color;
}
)";

}  // namespace

QuadBatch::QuadBatch() : program("quad", VertexShader, FragmentShader) {
    projection = program.Uniform("uScreen");
    coverageUniform = program.Uniform("uCoverage");
    // glUniform calls act on the program in use, so this comes before the sampler is set to unit
    // 0, the unit Begin makes active.
    program.Use();
    glUniform1i(program.Uniform("uTexture"), 0);
    // Add and AddRounded flush when this capacity would be exceeded, so the list does not
    // reallocate while quads are gathered.
    vertices.reserve(MaxQuads * 4);

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, offsetX)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, halfWidth)));
    for (GLuint attribute = 0; attribute < 5; ++attribute) glEnableVertexAttribArray(attribute);

    std::vector<std::uint16_t> indices;
    indices.reserve(MaxQuads * 6);
    for (std::size_t quad = 0; quad < MaxQuads; ++quad) {
        // The last quad starts at 16383 * 4 = 65532 and its corners end at 65535, the largest
        // 16-bit index.
        const auto first = static_cast<std::uint16_t>(quad * 4);
        for (const int corner : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<std::uint16_t>(first + corner));
    }
    glGenBuffers(1, &indexBuffer);
    // Bound while the vertex array is, so the array remembers it and Flush need not bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// The program and active texture unit are set here and not in Flush, so other drawing that changes
// them must wait until the batch is flushed.
void QuadBatch::Begin(int pixelWidth, int pixelHeight) {
    vertices.clear();
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Colour blends by alpha; the frame's own alpha stays opaque where something opaque was drawn.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform2f(projection, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    glActiveTexture(GL_TEXTURE0);
    texture = 0;
    coverage = false;
    clipping = false;
    blending = true;
}

void QuadBatch::SetTexture(unsigned value) { Bind(value, false); }

void QuadBatch::SetCoverageTexture(unsigned value) { Bind(value, true); }

// The same texture read as colour and as coverage counts as two states, because the shader
// switches by a uniform that holds for a whole draw.
void QuadBatch::Bind(unsigned value, bool isCoverage) {
    if (value == texture && isCoverage == coverage) return;
    Flush();
    texture = value;
    coverage = isCoverage;
}

void QuadBatch::SetClip(const Rect* value) {
    // Null means no clip. Setting the clip already in force, or null when there is none, does not
    // break the batch.
    if (!value ? !clipping : clipping && *value == clip) return;
    Flush();
    clipping = value != nullptr;
    if (!clipping) return;
    clip = *value;
}

void QuadBatch::SetBlending(bool value) {
    if (value == blending) return;
    Flush();
    blending = value;
}

void QuadBatch::Add(const Rect& rect, const QuadUv& uv, Color color) {
    if (vertices.size() + 4 > vertices.capacity()) Flush();
    const float x0 = rect.XMin(), y0 = rect.YMin(), x1 = rect.XMax(), y1 = rect.YMax();
    const Color c = color;
    // Corners go counter-clockwise from the bottom left, the order the indices expect. The radius
    // of -1 turns the shape off in the shader.
    vertices.push_back({x0, y0, uv.u0, uv.v0, c.r, c.g, c.b, c.a, 0, 0, 0, 0, -1, 1});
    vertices.push_back({x1, y0, uv.u1, uv.v0, c.r, c.g, c.b, c.a, 0, 0, 0, 0, -1, 1});
    vertices.push_back({x1, y1, uv.u1, uv.v1, c.r, c.g, c.b, c.a, 0, 0, 0, 0, -1, 1});
    vertices.push_back({x0, y1, uv.u0, uv.v1, c.r, c.g, c.b, c.a, 0, 0, 0, 0, -1, 1});
}

void QuadBatch::AddRounded(const Rect& rect, float radius, float softness, Color color) {
    // An empty shape (a progress bar's fill at 0) shows nothing, not the blended edge of nothing.
    if (!(rect.width > 0.0f && rect.height > 0.0f)) return;
    if (vertices.size() + 4 > vertices.capacity()) Flush();
    const float halfWidth = rect.width * 0.5f, halfHeight = rect.height * 0.5f;
    // A radius too large for the rectangle is cut to half its shorter side: 100 by 20 with radius
    // 50 gets 10, a capsule. A negative one becomes 0.
    const float r = std::max(0.0f, std::min({radius, halfWidth, halfHeight}));
    // The shader divides by the softness, so it is kept above zero.
    const float soft = std::max(softness, 0.001f);
    // The quad reaches half the softness beyond the shape, so the blended edge is drawn whole.
    const float grow = soft * 0.5f;
    const float x0 = rect.XMin() - grow, y0 = rect.YMin() - grow, x1 = rect.XMax() + grow, y1 = rect.YMax() + grow;
    // The offsets grow by as much as the positions, so they stay distances in pixels from the
    // centre while the half sizes keep the true shape.
    const float hx = halfWidth + grow, hy = halfHeight + grow;
    // A capsule shorter than it is thick (a fill just starting) fades in rather than standing as a sliver.
    Color c = color;
    // With height 20 and radius 10 the thickness is 20, so a width of 5 is drawn at a quarter of
    // the alpha. A radius of 0 gives thickness 0, which no width here is below, so nothing is
    // divided by zero.
    const float thickness = std::min(rect.height, 2.0f * radius);
    if (rect.width < thickness) c.a *= rect.width / thickness;
    vertices.push_back({x0, y0, 0.5f, 0.5f, c.r, c.g, c.b, c.a, -hx, -hy, halfWidth, halfHeight, r, soft});
    vertices.push_back({x1, y0, 0.5f, 0.5f, c.r, c.g, c.b, c.a, hx, -hy, halfWidth, halfHeight, r, soft});
    vertices.push_back({x1, y1, 0.5f, 0.5f, c.r, c.g, c.b, c.a, hx, hy, halfWidth, halfHeight, r, soft});
    vertices.push_back({x0, y1, 0.5f, 0.5f, c.r, c.g, c.b, c.a, -hx, hy, halfWidth, halfHeight, r, soft});
}

void QuadBatch::Flush() {
    if (vertices.empty()) return;
    if (clipping) {
        glEnable(GL_SCISSOR_TEST);
        // Whole pixels whose centres lie inside the clip, as the touches' hit test counts them.
        const int x0 = static_cast<int>(std::lround(clip.XMin())), y0 = static_cast<int>(std::lround(clip.YMin()));
        // Each edge is rounded by itself: a clip from 10.4 to 20.6 covers pixels 10 to 20, and
        // clips sharing an edge neither overlap nor leave a gap. The size is held at 0 or more
        // because glScissor refuses a negative one.
        const int x1 = static_cast<int>(std::lround(clip.XMax())), y1 = static_cast<int>(std::lround(clip.YMax()));
        glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (blending) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBindVertexArray(vertexArray);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(coverageUniform, coverage ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // Four vertices make six indices: three quads are 12 vertices and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // Clearing keeps the capacity, which the adding methods take as the batch's limit.
    vertices.clear();
}

}  // namespace engine
