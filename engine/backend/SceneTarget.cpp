/*
 * Draws the scene off screen at a scaled size, then stretches it over the framebuffer that was
 * bound before. Begin notes that binding and the frame's size, makes the storage anew if the
 * scaled size changed, and leaves the target bound; End relies on what Begin noted, so it must
 * follow one. All of it needs the GL context to be current.
 */
#include "engine/backend/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/Gl.h"

namespace engine {
namespace {

// One triangle that covers the frame, its corners made from the vertex's number: no buffer to keep.
constexpr const char* VertexShader = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* FragmentShader = R"(
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

// Rounds to the nearest pixel: 1081 at 0.5 is 540.5 and gives 541. Never below 1, as a texture of
// size 0 can't be drawn into.
int Scaled(int length, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(length) * scale)));
}

}  // namespace

SceneTarget::SceneTarget() : program("scene target", VertexShader, FragmentShader) {
    image = program.Uniform("uImage");
    glGenVertexArrays(1, &vertexArray);
}

SceneTarget::~SceneTarget() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

SceneTarget::Size SceneTarget::Begin(int frameWidth, int frameHeight, float scale) {
    frame = {frameWidth, frameHeight};
    const Size size{Scaled(frameWidth, scale), Scaled(frameHeight, scale)};
    // Read before Resize and the bind below, since Resize and End both go back to this binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBinding);
    if (size.width != made.width || size.height != made.height) Resize(size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return size;
}

void SceneTarget::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBinding));
    glViewport(0, 0, frame.width, frame.height);
    // Left on from the scene, these could reject or mix the covering triangle. They stay off
    // afterwards.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    program.Use();
    glUniform1i(image, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glBindVertexArray(vertexArray);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void SceneTarget::Resize(Size size) {
    made = size;
    if (framebuffer == 0) {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete and not sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBinding));
}

}  // namespace engine
