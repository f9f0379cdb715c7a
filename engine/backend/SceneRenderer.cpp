#include "engine/backend/SceneRenderer.h"

#include "engine/backend/Gl.h"
#include "engine/backend/TextureCache.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Kept to what GLSL ES 3.00 (WebGL2) and desktop GLSL 3.30 share. The patterns are drawn from the texture
// coordinates, with the screen-space derivative of each edge as its antialiasing width, so they are crisp at
// any size: 1 swirl, 2 glitter, 3 beads, anything else plain.
constexpr const char* FragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec4 uBaseColor;
uniform vec3 uSpecularColor;
uniform float uGlossiness;
uniform vec4 uRimColor;
uniform float uRimPower;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform int uPattern;
uniform vec3 uPatternColor;
out vec4 fragColor;

float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453); }

float Edge(float edge, float value) {
    float width = max(fwidth(value), 1e-4);
    return smoothstep(edge - width, edge + width, value);
}

// Two arms winding out from the middle.
float Swirl(vec2 uv) {
    vec2 p = uv - 0.5;
    float band = sin(atan(p.y, p.x) * 2.0 + length(p) * 30.0);
    return Edge(0.35, band);
}

// Round beads set in offset rows; the return is coverage, the bead's own shading goes in `shade`.
float Beads(vec2 uv, out float shade) {
    vec2 grid = uv * 16.0;
    grid.x += 0.5 * mod(floor(grid.y), 2.0);
    vec2 inCell = fract(grid) - 0.5;
    shade = 1.0 - 0.6 * clamp(length(inCell - vec2(-0.12, 0.12)) / 0.32, 0.0, 1.0);
    return 1.0 - Edge(0.32, length(inCell));
}

// Sparse flakes, each lit when it faces somewhere between the light and the eye, so they twinkle as the
// slime dents.
float Glitter(vec2 uv, vec3 normal, vec3 halfway) {
    vec2 grid = uv * 70.0;
    vec2 cell = floor(grid);
    float chance = Hash(cell);
    if (chance < 0.72) return 0.0;
    vec2 centre = vec2(Hash(cell + 17.0), Hash(cell + 41.0)) * 0.5 + 0.25;
    float flake = 1.0 - Edge(0.16, length(fract(grid) - centre));
    float tilt = Hash(cell + 73.0) * 6.2831;
    vec3 facing = normalize(normal + 0.45 * vec3(cos(tilt), sin(tilt), 0.0));
    float glint = pow(max(dot(facing, halfway), 0.0), 8.0);
    return flake * (0.35 + 1.6 * glint);
}

void main() {
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Neighbouring vertex normals that point apart blend to nothing somewhere between them; there the face's own
    // normal stands in, and the eye's direction where even the face has none (seen edge on).
    vec3 face = cross(dFdx(vWorld), dFdy(vWorld));
    vec3 normal = dot(vNormal, vNormal) > 1e-12 ? vNormal : face;
    normal = dot(normal, normal) > 1e-24 ? normalize(normal) : toEye;
    // Seen from behind (the far side of a thin sheet), the surface faces the eye all the same.
    if (dot(normal, toEye) < 0.0) normal = -normal;
    vec3 halfway = normalize(uLightDirection + toEye);
    vec4 base = uBaseColor;
    // Texture coordinates count v from the image's bottom row; its rows are stored from the top.
    if (uHasTexture) base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    float sparkle = 0.0;
    if (uPattern == 1) {
        base.rgb = mix(base.rgb, uPatternColor, 0.7 * Swirl(vUv));
    } else if (uPattern == 2) {
        sparkle = Glitter(vUv, normal, halfway);
    } else if (uPattern == 3) {
        float shade;
        float bead = Beads(vUv, shade);
        base.rgb = mix(base.rgb, uPatternColor * shade, bead);
    }

    const float wrap = 0.4;
    float diffuse = max((dot(normal, uLightDirection) + wrap) / (1.0 + wrap), 0.0);
    // A brighter sky than ground, so that faces turned away from the key light keep their shape.
    vec3 ambient = mix(vec3(0.22), vec3(0.38), normal.y * 0.5 + 0.5);

    float shininess = exp2(2.0 + 9.0 * clamp(uGlossiness, 0.0, 1.0));
    // Clamped: a dot product of unit vectors can round past 1, and pow of a negative number is undefined (NaN).
    float facing = clamp(1.0 - dot(normal, toEye), 0.0, 1.0);
    // A wet surface reflects more at grazing angles.
    float fresnel = 0.7 + 0.3 * pow(facing, 5.0);
    float highlight = pow(max(dot(normal, halfway), 0.0), shininess) * (0.5 + 1.5 * uGlossiness) * fresnel;
    float rim = pow(facing, max(uRimPower, 0.01));

    vec3 color = base.rgb * (ambient + 0.8 * diffuse) + uSpecularColor * highlight + uRimColor.rgb * uRimColor.a * rim;
    // Glitter catches the light itself rather than taking the body's colour.
    color += uPatternColor * sparkle;
    fragColor = vec4(color, base.a);
}
)";

// The key light comes from above, left and in front, where the viewer is.
const Vector3 TowardsLight = Vector3{-0.35f, 0.6f, -0.75f}.Normalized();

// What a renderer without a material shows: a plain light grey.
const Material& DefaultMaterial() {
    static const Material material = [] {
        Material grey;
        grey.name = "Default";
        grey.baseColor = {0.8f, 0.8f, 0.8f, 1.0f};
        return grey;
    }();
    return material;
}

void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 inverse = model.Inverse();
    // The transpose of the inverse, upper 3 x 3, column-major.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out[column * 3 + row] = inverse.At(column, row);
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures(textures), program("mesh", VertexShader, FragmentShader) {
    model = program.Uniform("uModel");
    viewProjection = program.Uniform("uViewProjection");
    normalMatrix = program.Uniform("uNormalMatrix");
    cameraPosition = program.Uniform("uCameraPosition");
    lightDirection = program.Uniform("uLightDirection");
    baseColor = program.Uniform("uBaseColor");
    specularColor = program.Uniform("uSpecularColor");
    glossiness = program.Uniform("uGlossiness");
    rimColor = program.Uniform("uRimColor");
    rimPower = program.Uniform("uRimPower");
    hasTexture = program.Uniform("uHasTexture");
    texture = program.Uniform("uTexture");
    pattern = program.Uniform("uPattern");
    patternColor = program.Uniform("uPatternColor");
}

void SceneRenderer::Render(World& world, int pixelWidth, int pixelHeight) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const auto& cameras = world.Get<Cameras>().All();
    const Color background = cameras.empty() ? Color::Black() : cameras.front()->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    UseProgram();
    for (const Camera* camera : cameras) {
        if (camera != cameras.front()) glClear(GL_DEPTH_BUFFER_BIT);
        SetView(camera->ProjectionMatrix() * camera->WorldToCameraMatrix(), camera->GetTransform().Position());

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        DrawMeshes(world, false);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawMeshes(world, true);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawAlone(const MeshRef& mesh, const Material& material, const Matrix4x4& viewProjection,
                              Vector3 eye) {
    UseProgram();
    SetView(viewProjection, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    DrawMesh(mesh, material, Matrix4x4::Identity());
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::UseProgram() {
    program.Use();
    glUniform1i(texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform3f(lightDirection, TowardsLight.x, TowardsLight.y, TowardsLight.z);
    // The slime is a single sheet, seen from whichever side faces the camera.
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::SetView(const Matrix4x4& matrix, Vector3 eye) {
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, matrix.m.data());
    glUniform3f(cameraPosition, eye.x, eye.y, eye.z);
}

void SceneRenderer::DrawMeshes(World& world, bool translucent) {
    for (const auto& object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        const auto* renderer = object->GetComponent<MeshRenderer>();
        const auto* filter = object->GetComponent<MeshFilter>();
        if (!renderer || !filter || !renderer->IsEnabled()) continue;
        const MaterialRef shared = renderer->SharedMaterial();
        const Material& material = shared ? *shared : DefaultMaterial();
        if ((material.baseColor.a < 1.0f) != translucent) continue;
        DrawMesh(filter->SharedMesh(), material, object->GetTransform().LocalToWorldMatrix());
    }
}

void SceneRenderer::DrawMesh(const MeshRef& mesh, const Material& material, const Matrix4x4& matrix) {
    const int indexCount = meshes.Bind(mesh);
    if (indexCount == 0) return;
    float normals[9];
    NormalMatrix(matrix, normals);
    glUniformMatrix4fv(model, 1, GL_FALSE, matrix.m.data());
    glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, normals);
    SetMaterial(material);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::SetMaterial(const Material& material) {
    const Color& base = material.baseColor;
    glUniform4f(baseColor, base.r, base.g, base.b, base.a);
    glUniform3f(specularColor, material.specularColor.r, material.specularColor.g, material.specularColor.b);
    glUniform1f(glossiness, material.glossiness);
    glUniform4f(rimColor, material.rimColor.r, material.rimColor.g, material.rimColor.b, material.rimColor.a);
    glUniform1f(rimPower, material.rimPower);
    glUniform1i(hasTexture, material.texture ? 1 : 0);
    glUniform1i(pattern, static_cast<int>(material.pattern));
    glUniform3f(patternColor, material.patternColor.r, material.patternColor.g, material.patternColor.b);
    if (material.texture) glBindTexture(GL_TEXTURE_2D, textures.Get(material.texture));
}

}  // namespace engine
