/*
 * Draws the world's meshes with a GL program per surface pattern, camera by camera: contact
 * shadows, then opaque bodies, then translucent ones. Render and DrawAlone set the GL state and
 * store the view; DrawMesh then binds the mesh through the cache, picks the program for its
 * material with Use, and sends the matrices and material before drawing. The pointer to the
 * current program is shared state: while it is set, Use takes that program to be in use with the
 * view already sent. UseProgram and SetView clear it, so one of them must run after other code has
 * switched programs or the view has changed.
 */
#include "engine/backend/SceneRenderer.h"

#include <string>

#include "engine/backend/Gl.h"
#include "engine/backend/TextureCache.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Thickness is taken from z in the mesh's own space, so placing or scaling the object leaves it
// alone. With an inverse depth of 2 (a body 0.5 deep), a vertex at z = -0.25 is 0.5 thick, and one
// at z = -0.6 is held to 1. An inverse depth of 0 marks a flat mesh, which is 1 thick throughout
// and so gets full edge coverage in the fragment shader.
constexpr const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uInverseDepth;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vThickness;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    // The body rises from its outline at z = 0 towards the eye at -z: how far it rises is how thick it is there.
    vThickness = uInverseDepth > 0.0 ? clamp(-aPosition.z * uInverseDepth, 0.0, 1.0) : 1.0;
    gl_Position = uViewProjection * world;
}
)";

// Kept to what GLSL ES 3.00 (WebGL2) and desktop GLSL 3.30 share. The body is lit as a wet, translucent goo: light
// scattered inside it shows the body's colour brighter where it is thin (the outline, the walls and rims of dents),
// its surface reflects a studio made here (two soft boxes over a pale sweep), more at grazing angles as water does,
// and what the pattern draws (1 swirl, 2 glitter, 3 beads, 4 stripes, 5 hearts, 6 stars, 7 marble, anything else
// plain, chosen when the program is built) lies inside the body, seen through its surface: it shifts as the surface
// tilts over it and fades into the colour with depth. Each pattern has a program of its own: a software rasterizer runs
// every branch of a choice made at draw time, every pattern's for every pixel. Every edge of a pattern takes the
// screen-space derivative of its value as its antialiasing width, so patterns are crisp at any size. The silhouette,
// too, is smoothed here rather than by multisampling, which a software rasterizer pays for on every pixel: the
// outermost pixel fades by how far inside the edge it lies.
constexpr const char* FragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vThickness;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec4 uBaseColor;
uniform vec3 uSpecularColor;
uniform float uGlossiness;
uniform vec4 uRimColor;
uniform float uRimPower;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uPatternColor;
out vec4 fragColor;

float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453); }

float Edge(float edge, float value) {
    float width = max(fwidth(value), 1e-4);
    return smoothstep(edge - width, edge + width, value);
}

// A rectangular soft box seen in direction d: 1 inside, falling off over `soft` (in tangent units) at its edges.
float SoftBox(vec3 d, vec3 centre, vec3 right, vec2 halfSize, float soft) {
    float facing = dot(d, centre);
    if (facing <= 0.05) return 0.0;
    vec3 up = cross(centre, right);
    vec2 p = vec2(dot(d, right), dot(d, up)) / facing;
    vec2 q = abs(p) - halfSize;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
    return 1.0 - smoothstep(-soft, soft, outside);
}

// The room the slime sits in, as its surface reflects it: a key box above and to the left of the viewer, a tall
// strip to the right, a pale sweep that darkens towards the floor. Blurrier on a duller surface.
vec3 Studio(vec3 d, float gloss) {
    float soft = mix(0.45, 0.06, gloss);
    vec3 sweep = mix(vec3(0.30, 0.28, 0.31), vec3(0.80, 0.80, 0.84), smoothstep(-0.6, 0.7, d.y));
    float key = SoftBox(d, normalize(vec3(-0.45, 0.55, -0.70)), normalize(vec3(0.85, 0.0, -0.55)),
                        vec2(0.38, 0.24), soft);
    float strip = SoftBox(d, normalize(vec3(0.75, 0.05, -0.66)), normalize(vec3(0.66, 0.0, 0.75)),
                          vec2(0.07, 0.55), soft);
    return sweep + vec3(2.6) * key + vec3(1.4) * strip;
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
    shade = 1.0 - 0.45 * clamp(length(inCell - vec2(-0.12, 0.12)) / 0.32, 0.0, 1.0);
    return 1.0 - Edge(0.32, length(inCell));
}

// Sparse flakes, each tilted its own way, so each flashes when it turns between the light and the eye: they twinkle
// as the slime dents over them.
float Glitter(vec2 uv, vec3 normal, vec3 halfway, float scale) {
    vec2 grid = uv * scale;
    vec2 cell = floor(grid);
    float chance = Hash(cell);
    if (chance < 0.72) return 0.0;
    vec2 centre = vec2(Hash(cell + 17.0), Hash(cell + 41.0)) * 0.5 + 0.25;
    float flake = 1.0 - Edge(0.16, length(fract(grid) - centre));
    float tilt = Hash(cell + 73.0) * 6.2831;
    vec3 facing = normalize(normal + 0.45 * vec3(cos(tilt), sin(tilt), 0.0));
    float glint = pow(clamp(dot(facing, halfway), 0.0, 1.0), 12.0);
    return flake * (0.25 + 1.8 * glint);
}

// Bands running across the slime at a slant.
float Stripes(vec2 uv) { return Edge(0.0, sin((uv.x + uv.y) * 45.0)); }

// Little hearts in offset rows: inside where (x^2 + y^2 - 1)^3 - x^2 y^3 is below zero.
float Hearts(vec2 uv) {
    vec2 grid = uv * 11.0;
    grid.x += 0.5 * mod(floor(grid.y), 2.0);
    vec2 p = (fract(grid) - 0.5) * 2.9;
    p.y += 0.2;
    float a = dot(p, p) - 1.0;
    return 1.0 - Edge(0.0, a * a * a - p.x * p.x * p.y * p.y * p.y);
}

// Five-pointed stars, each turned its own way.
float Stars(vec2 uv) {
    vec2 grid = uv * 10.0;
    grid.x += 0.5 * mod(floor(grid.y), 2.0);
    vec2 p = fract(grid) - 0.5;
    float turn = Hash(floor(grid)) * 1.2566;
    float k = 0.5 + 0.5 * cos(5.0 * (atan(p.y, p.x) + turn));
    return 1.0 - Edge(mix(0.15, 0.36, k * k), length(p));
}

// Veins wandering through the body like polished stone.
float Marble(vec2 uv) {
    vec2 p = uv * 6.0;
    float t = p.x + 1.4 * sin(p.y * 1.3 + sin(p.x * 2.1)) + 0.6 * sin(p.y * 3.7 + p.x * 0.9);
    return 1.0 - Edge(0.18, abs(sin(t * 1.7)));
}

// How much of this pixel the body covers, from its distance in pixels to where the body ends: the outline, where it
// is no longer thick, or the silhouette, where its surface turns edge on, over a pixel and a half. Only towards the outline: inside, a
// dent's steep wall stands in front of the body itself, never of the ground.
float EdgeCoverage(float facing) {
    float toOutline = vThickness / max(fwidth(vThickness), 1e-6);
    float toSilhouette = facing / max(fwidth(facing), 1e-6);
    return vThickness > 0.4 ? 1.0 : clamp(min(toOutline, toSilhouette) / 1.5, 0.0, 1.0);
}

void main() {
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Neighbouring vertex normals that point apart blend to nothing somewhere between them; there the face's own
    // normal stands in, and the eye's direction where even the face has none (seen edge on).
    vec3 face = cross(dFdx(vWorld), dFdy(vWorld));
    vec3 normal = dot(vNormal, vNormal) > 1e-12 ? vNormal : face;
    normal = dot(normal, normal) > 1e-24 ? normalize(normal) : toEye;
    // Seen from behind (the far side of a thin sheet), the surface faces the eye all the same.
    float coverage = EdgeCoverage(abs(dot(normal, toEye)));
    if (dot(normal, toEye) < 0.0) normal = -normal;
    vec3 halfway = normalize(uLightDirection + toEye);
    // Clamped: a dot product of unit vectors can round past 1, and pow of a negative number is undefined (NaN).
    float facingEye = clamp(dot(normal, toEye), 0.0, 1.0);
    float grazing = 1.0 - facingEye;
    float gloss = clamp(uGlossiness, 0.0, 1.0);

    // What lies inside is seen along the ray bent into the body, a little under the surface: it shifts as the
    // surface tilts over it.
    vec3 inward = refract(-toEye, normal, 0.75);
    vec2 under = vUv + inward.xy * (0.035 * (0.4 + vThickness));
    vec4 base = uBaseColor;
    // Texture coordinates count v from the image's bottom row; its rows are stored from the top.
    if (uHasTexture) base *= texture(uTexture, vec2(under.x, 1.0 - under.y));

    // Thin where the body is low (towards the outline, in a dent) and where its surface turns away from the eye.
    float thin = clamp(max(1.0 - vThickness, grazing * grazing), 0.0, 1.0);
    // Scattered light: the body's own colour, deeper where thick, brighter and more saturated where thin.
    vec3 deep = base.rgb * base.rgb * 0.9;
    vec3 glow = min(base.rgb * 1.35 + 0.06, vec3(1.0));
    vec3 body = mix(deep, glow, 0.35 + 0.65 * thin * thin);

    // The pattern lies there too, fading into the body with depth.
    float sparkle = 0.0;
    float clarity = mix(0.95, 0.75, vThickness);
    if (PATTERN == 1) {
        body = mix(body, mix(uPatternColor, glow, 0.15), 0.85 * clarity * Swirl(under));
    } else if (PATTERN == 2) {
        // Two layers of flakes at two depths: the deeper one smaller and dimmer.
        sparkle = Glitter(under, normal, halfway, 70.0) + 0.6 * Glitter(vUv + inward.xy * 0.08, normal, halfway, 110.0);
        sparkle *= clarity;
    } else if (PATTERN == 3) {
        float shade;
        float bead = Beads(under, shade);
        // Beads are solid and near the surface: they barely fade.
        body = mix(body, uPatternColor * shade, bead * mix(1.0, 0.85, vThickness));
    } else if (PATTERN == 4) {
        body = mix(body, uPatternColor, 0.65 * clarity * Stripes(under));
    } else if (PATTERN == 5) {
        body = mix(body, uPatternColor, clarity * Hearts(under));
    } else if (PATTERN == 6) {
        body = mix(body, uPatternColor, clarity * Stars(under));
    } else if (PATTERN == 7) {
        body = mix(body, uPatternColor, 0.6 * clarity * Marble(under));
    }

    const float wrap = 0.5;
    float diffuse = max((dot(normal, uLightDirection) + wrap) / (1.0 + wrap), 0.0);
    vec3 lit = body * (0.38 + 0.82 * diffuse);

    // Water's reflectance: 2 % head on, all of it at a grazing angle.
    float fresnel = 0.02 + 0.98 * pow(grazing, 5.0);
    vec3 reflected = Studio(reflect(-toEye, normal), gloss);
    float shininess = exp2(4.0 + 8.0 * gloss);
    float highlight = pow(max(dot(normal, halfway), 0.0), shininess) * (0.6 + 2.0 * gloss);
    // The specular colour is how much the surface reflects: none, no reflections and no highlight.
    vec3 surface = uSpecularColor * (reflected * (0.35 + 0.65 * gloss) * (0.3 + 0.7 * fresnel) + highlight);
    float rim = pow(grazing, max(uRimPower, 0.01));

    vec3 color = mix(lit, glow, 0.35 * thin * thin * thin) + surface + uRimColor.rgb * uRimColor.a * rim * 0.6;
    // Glitter catches the light itself rather than taking the body's colour.
    color += uPatternColor * sparkle;
    fragColor = vec4(color, base.a * coverage);
}
)";

// The key light comes from above, left and in front, where the viewer is.
const Vector3 TowardsLight = Vector3{-0.35f, 0.6f, -0.75f}.Normalized();

// What a renderer without a material shows: a plain light grey.
const Material& DefaultMaterial() {
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const Material material = [] {
        Material grey;
        grey.name = "Default";
        grey.baseColor = {0.8f, 0.8f, 0.8f, 1.0f};
        return grey;
    }();
    return material;
}

// The product applies its right-hand side first: world to camera, then camera to clip space.
Matrix4x4 ViewProjectionOf(const Camera& camera) { return camera.ProjectionMatrix() * camera.WorldToCameraMatrix(); }

// Normals need the inverse transpose to stay perpendicular to a surface that is scaled unevenly.
// With a scale of (2, 1, 1) positions double along x while the normal's x is halved. The result is
// not of unit length, which the fragment shader makes up for by normalizing.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 inverse = model.Inverse();
    // The transpose of the inverse, upper 3 x 3, column-major.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out[column * 3 + row] = inverse.At(column, row);
}

}  // namespace

// The define goes in front of the shader's text, making PATTERN a constant that the compiler can
// use to drop the other branches. The number is the enumerator's own value, so reordering
// SurfacePattern means renumbering the branches in the shader's main.
SceneRenderer::MeshProgram::MeshProgram(SurfacePattern pattern)
    : program("mesh", VertexShader,
              "#define PATTERN " + std::to_string(static_cast<int>(pattern)) + "\n" + FragmentShader) {
    // Locations belong to one linked program, so each pattern's program looks up its own, once,
    // rather than at every draw.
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
    patternColor = program.Uniform("uPatternColor");
    inverseDepth = program.Uniform("uInverseDepth");
}

// Only a reference is kept, so the texture cache must outlive the renderer.
SceneRenderer::SceneRenderer(TextureCache& textures) : textures(textures) {}

void SceneRenderer::Render(World& world, int pixelWidth, int pixelHeight) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    // A scissor rectangle left on by earlier drawing would also cut off the clear below.
    glDisable(GL_SCISSOR_TEST);
    // glClear leaves the depth buffer untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    const auto& cameras = world.Get<Cameras>().All();
    // Without a camera the screen is still cleared, to black, and the loop below draws nothing.
    // The backgrounds of later cameras are not used.
    const Color background = cameras.empty() ? Color::Black() : cameras.front()->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    UseProgram();
    for (const Camera* camera : cameras) {
        // A later camera draws over the picture so far, but the depths left by the one before
        // belong to another view and would hide its meshes wrongly.
        if (camera != cameras.front()) glClear(GL_DEPTH_BUFFER_BIT);
        SetView(ViewProjectionOf(*camera), camera->GetTransform().Position());

        // Shadows come before the bodies, so that a body's soft edge blends with the shadow behind
        // it.
        DrawContactShadows(world, ViewProjectionOf(*camera));
        // The shadow pass may leave a program of its own in use, so the current one is forgotten
        // again.
        UseProgram();
        // Set inside the loop, after the shadows, so the bodies do not depend on the state that
        // pass leaves behind.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Blended even when opaque: a body's outermost pixels cover only part of what lies behind them.
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque. Drawing alpha 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1; with the colour's factors it would give 0.25 + 0.5 =
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawMeshes(world, false);
        // Translucent bodies are still hidden by opaque ones in front, but write no depth, so one
        // drawn early does not blot out another behind it. They blend in the order of the world's
        // objects, not sorted by distance.
        glDepthMask(GL_FALSE);
        DrawMeshes(world, true);
        // Turned on again for the next camera's depth clear and opaque pass.
        glDepthMask(GL_TRUE);
    }
    // Unbound so that a later index buffer binding does not end up in the last mesh's vertex
    // array.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

// The viewport and any clearing are left to the caller. The state set here is not put back to what
// it was: depth testing, blending and the scissor test are all off on return.
void SceneRenderer::DrawAlone(const MeshRef& mesh, const Material& material, const Matrix4x4& viewProjection,
                              Vector3 eye) {
    UseProgram();
    SetView(viewProjection, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Without blending the shader's alpha is stored as it is, so the fading outline ends up in the
    // picture's own alpha.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // With the identity as model matrix, the eye and the view are given in the mesh's own
    // coordinates.
    DrawMesh(mesh, material, Matrix4x4::Identity());
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

// Makes no program current itself; that waits for Use, which knows the pattern. Skipping this
// after other code has called glUseProgram could let Use return early and send uniforms to the
// wrong program.
void SceneRenderer::UseProgram() {
    // Whatever program was in use, the next mesh's is made current and given the view again.
    current = nullptr;
    // The slime is a single sheet, seen from whichever side faces the camera.
    glDisable(GL_CULL_FACE);
}

// The view is only stored here, because uniforms are kept per program and it is not yet known
// which ones will draw. Each gets it from Use when it becomes current.
void SceneRenderer::SetView(const Matrix4x4& matrix, Vector3 eye) {
    view = matrix;
    viewEye = eye;
    // Without this, a mesh with the same pattern as the last one drawn would keep the old view.
    current = nullptr;
}

SceneRenderer::MeshProgram& SceneRenderer::Use(SurfacePattern pattern) {
    // A value past the last pattern (data from a newer version) shows as plain.
    const auto index = static_cast<std::size_t>(pattern);
    // The array runs up to Marble, the last pattern. A larger value shares slot 0 and is changed
    // to Plain below before anything is built, so the slot is never filled with a program for an
    // unknown number.
    std::unique_ptr<MeshProgram>& slot = programs[index < programs.size() ? index : 0];
    if (index >= programs.size()) pattern = SurfacePattern::Plain;
    // Built the first time a pattern is drawn; the pickers' pictures draw every shipped one at the start.
    if (!slot) slot = std::make_unique<MeshProgram>(pattern);
    MeshProgram& program = *slot;
    // Neighbouring meshes of one pattern take this way out, skipping the program switch and the
    // uniforms below, which still hold.
    if (current == &program) return program;
    current = &program;
    // glUniform calls write to the program in use, so this comes before them.
    program.program.Use();
    // The sampler reads texture unit 0, and the next line selects that unit so that SetMaterial's
    // texture is bound there.
    glUniform1i(program.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // The light's direction is in world space, like the normals it is compared with, and of unit
    // length, as the shader's dot products expect.
    glUniform3f(program.lightDirection, TowardsLight.x, TowardsLight.y, TowardsLight.z);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, view.m.data());
    glUniform3f(program.cameraPosition, viewEye.x, viewEye.y, viewEye.z);
    return program;
}

// Each call draws one half of the meshes, opaque or translucent, and Render makes both calls for
// every camera. Objects that are inactive, lack either component or have their renderer disabled
// are passed over.
void SceneRenderer::DrawMeshes(World& world, bool translucent) {
    for (const auto& object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        const auto* renderer = object->GetComponent<MeshRenderer>();
        const auto* filter = object->GetComponent<MeshFilter>();
        if (!renderer || !filter || !renderer->IsEnabled()) continue;
        const MaterialRef shared = renderer->SharedMaterial();
        const Material& material = shared ? *shared : DefaultMaterial();
        // Only the base colour's alpha decides: 1 goes to the opaque pass and 0.6 to the
        // translucent one. A texture with see-through parts does not move an opaque base colour to
        // the second pass.
        if ((material.baseColor.a < 1.0f) != translucent) continue;
        DrawMesh(filter->SharedMesh(), material, object->GetTransform().LocalToWorldMatrix());
    }
}

// The material plays no part here, so a translucent body casts its shadow like an opaque one.
void SceneRenderer::DrawContactShadows(World& world, const Matrix4x4& cameraMatrix) {
    for (const auto& object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        const auto* renderer = object->GetComponent<MeshRenderer>();
        const auto* filter = object->GetComponent<MeshFilter>();
        if (!renderer || !filter || !renderer->IsEnabled() || !renderer->castsContactShadow) continue;
        // The shadows share this renderer's mesh cache, so a body's buffers serve both its shadow
        // and its own drawing.
        shadows.Draw(meshes, filter->SharedMesh(), object->GetTransform().LocalToWorldMatrix(), cameraMatrix);
    }
}

void SceneRenderer::DrawMesh(const MeshRef& mesh, const Material& material, const Matrix4x4& matrix) {
    // Comes first because it creates the cache entry that FirstDepth reads below; without an entry
    // the depth would be 0 and the body would count as flat.
    const int indexCount = meshes.Bind(mesh);
    // Also catches a null mesh, for which Bind gives 0, before it is dereferenced below.
    if (indexCount == 0) return;
    // Must precede the uniform calls, which go to whichever program is in use.
    const MeshProgram& program = Use(material.pattern);
    // Thickness is measured against how far the body rises from its outline at rest; a flat mesh is all thick.
    const float depth = meshes.FirstDepth(*mesh);
    // A body 0.5 deep at rest sends 2. Pressed down to z = -0.1 at some point, it is 0.1 * 2 = 0.2
    // thick there and shows brighter, as the resting depth does not shrink with it.
    glUniform1f(program.inverseDepth, depth > 0.0f ? 1.0f / depth : 0.0f);
    float normals[9];
    NormalMatrix(matrix, normals);
    // Both matrices are already column-major, as GL wants them, hence no transposing.
    glUniformMatrix4fv(program.model, 1, GL_FALSE, matrix.m.data());
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, normals);
    SetMaterial(program, material);
    // The null pointer is an offset of 0 into the index buffer that the bound vertex array
    // remembers. The count is of indices, three to a triangle.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

// Every value is sent for every mesh, since a program keeps its uniforms between draws and would
// otherwise show the previous mesh's material.
void SceneRenderer::SetMaterial(const MeshProgram& program, const Material& material) {
    const Color& base = material.baseColor;
    glUniform4f(program.baseColor, base.r, base.g, base.b, base.a);
    glUniform3f(program.specularColor, material.specularColor.r, material.specularColor.g, material.specularColor.b);
    glUniform1f(program.glossiness, material.glossiness);
    glUniform4f(program.rimColor, material.rimColor.r, material.rimColor.g, material.rimColor.b, material.rimColor.a);
    glUniform1f(program.rimPower, material.rimPower);
    // With 0 the shader does not use the sampler's colour, so a texture still bound from an
    // earlier mesh does not show.
    glUniform1i(program.hasTexture, material.texture ? 1 : 0);
    glUniform3f(program.patternColor, material.patternColor.r, material.patternColor.g, material.patternColor.b);
    // The cache is asked first and the binding made after, so a texture the cache might bind while
    // preparing this one does not stay in its place.
    if (material.texture) glBindTexture(GL_TEXTURE_2D, textures.Get(material.texture));
}

}  // namespace engine
