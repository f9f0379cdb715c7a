#include "engine/backend/MaterialIcons.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/Gl.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/render/SlimeMeshBuilder.h"

namespace engine {
namespace {

// The slime as the stage shows it (the shape of assets/Data/MainScene.json's slime mesh), seen head on through a
// lens much like the stage camera's, so a picture looks like the slime it picks. It fills the picture but for a margin.
constexpr float Reach = 1.08f;
constexpr float EyeDistance = 6.25f;
const Vector3 Eye{0.0f, 0.0f, -EyeDistance};

Matrix4x4 ViewProjection() {
    // A camera at the eye looking along +z, as the stage's camera looks at the slime.
    const Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Translate(-Eye);
    const float fieldOfView = 2.0f * std::atan(Reach / EyeDistance) * Mathf::Rad2Deg;
    return Matrix4x4::Perspective(fieldOfView, 1.0f, 0.1f, 20.0f) * view;
}

// Puts back the framebuffer bound when it was made (the screen's, which is not always 0) when it goes.
class KeptFramebuffer {
public:
    KeptFramebuffer() { glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound); }
    ~KeptFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound)); }
    KeptFramebuffer(const KeptFramebuffer&) = delete;
    KeptFramebuffer& operator=(const KeptFramebuffer&) = delete;

private:
    GLint bound = 0;
};

}  // namespace

MaterialIcons::Look MaterialIcons::Look::Of(const Material& material) {
    return {.baseColor = material.baseColor,
            .glossiness = material.glossiness,
            .specularColor = material.specularColor,
            .rimColor = material.rimColor,
            .rimPower = material.rimPower,
            .texture = material.texture,
            .pattern = material.pattern,
            .patternColor = material.patternColor};
}

MaterialIcons::MaterialIcons(SceneRenderer& scene)
    : scene(scene),
      cushion(std::make_shared<Mesh>(SlimeMeshBuilder::Build(
          {.columns = 41, .rows = 41, .width = 2.0f, .height = 2.0f, .depth = 0.35f, .roundness = 0.85f}))) {
    pictures.reserve(KeptPictures);
    // One depth buffer serves every picture: they are rendered one after another.
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size, Size);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

MaterialIcons::~MaterialIcons() {
    for (const Picture& picture : pictures) {
        glDeleteFramebuffers(1, &picture.framebuffer);
        glDeleteTextures(1, &picture.texture);
    }
    glDeleteRenderbuffers(1, &depth);
}

void MaterialIcons::BeginFrame() { ++frame; }

unsigned MaterialIcons::Get(const Material& material) {
    const Look look = Look::Of(material);
    auto shown = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.look == look; });
    if (shown != pictures.end()) {
        shown->lastFrame = frame;
        return shown->texture;
    }
    Picture& picture = Reusable();
    picture.look = look;
    picture.lastFrame = frame;
    Render(picture, material);
    return picture.texture;
}

MaterialIcons::Picture& MaterialIcons::Reusable() {
    if (pictures.size() < KeptPictures) return Create();
    auto oldest = std::min_element(pictures.begin(), pictures.end(),
                                   [](const Picture& a, const Picture& b) { return a.lastFrame < b.lastFrame; });
    // Every kept picture is on screen this frame: one more is made rather than one drawn over.
    return oldest->lastFrame == frame ? Create() : *oldest;
}

MaterialIcons::Picture& MaterialIcons::Create() {
    Picture& picture = pictures.emplace_back();
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &picture.framebuffer);
    const KeptFramebuffer screen;
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return picture;
}

void MaterialIcons::Render(Picture& picture, const Material& material) {
    const KeptFramebuffer screen;
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glViewport(0, 0, Size, Size);
    // Clear, but in the body's colour: the smaller mip levels blend the edge towards it, not towards black.
    const Color& base = material.baseColor;
    glClearColor(base.r, base.g, base.b, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.DrawAlone(cushion, material, ViewProjection(), Eye);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    ++renders;
}

}  // namespace engine
