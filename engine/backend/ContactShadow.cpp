/*
 * Draws a body's contact shadow by running its own mesh through a shader pair that presses it flat
 * and tints it. The vertex shader turns each vertex's lost height into a density, and the fragment
 * shader turns that density into alpha. Draw binds the mesh first, because both the index count
 * and the depth that scales the density come from the cache, then sets the uniforms and blends the
 * result over the frame.
 */
#include "engine/backend/ContactShadow.h"

#include "engine/backend/Gl.h"
#include "engine/backend/MeshCache.h"

namespace engine {
namespace {

constexpr const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uInverseDepth;
uniform vec3 uOffset;
out float vDensity;
void main() {
    // Its outline spread by an eighth about the body's middle, on the body's base plane, a little further away.
    vec3 centre = (uModel * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    vec3 base = (uModel * vec4(aPosition.xy, 0.0, 1.0)).xyz;
    vec3 world = centre + (base - centre) * 1.12 + uOffset;
    // The body's height over its base, squared: full under the middle, falling off gently towards the outline.
    float height = clamp(-aPosition.z * uInverseDepth, 0.0, 1.0);
    vDensity = height * height;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* FragmentShader = R"(
in float vDensity;
out vec4 fragColor;
void main() {
    // A cool, dim purple rather than black, as a shadow on a pale pink ground looks.
    fragColor = vec4(0.22, 0.10, 0.24, 0.34 * vDensity);
}
)";

}  // namespace

ContactShadow::ContactShadow() : program("contact shadow", VertexShader, FragmentShader) {
    model = program.Uniform("uModel");
    viewProjection = program.Uniform("uViewProjection");
    inverseDepth = program.Uniform("uInverseDepth");
    offset = program.Uniform("uOffset");
}

void ContactShadow::Draw(MeshCache& meshes, const MeshRef& mesh, const Matrix4x4& matrix,
                         const Matrix4x4& cameraMatrix) {
    const int indexCount = meshes.Bind(mesh);
    const float depth = meshes.FirstDepth(*mesh);
    // Leaves before any uniform or blend state changes; a depth of zero would also make the
    // division below infinite.
    if (indexCount == 0 || depth <= 0.0f) return;
    program.Use();
    glUniformMatrix4fv(model, 1, GL_FALSE, matrix.m.data());
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, cameraMatrix.m.data());
    // With a depth of 0.4 the factor is 2.5, so a vertex at z -0.2 gets height 0.5, density 0.25
    // and alpha 0.085.
    glUniform1f(inverseDepth, 1.0f / depth);
    // Away from the key light (up, left and in front): down and a little to the right, in world units of a body
    // about three across.
    glUniform3f(offset, 0.06f, -0.12f, 0.05f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque frame stays opaque: 0.34 over 1 gives 0.34 + 0.66 =
    // 1, where the colour factors would leave about 0.78.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
