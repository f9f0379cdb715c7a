/*
 * Draws a world's frame in layers and hands the finished pixels to whoever asked for them.
 * RenderScene comes first, since the interface is blended over it, and ReadBackCaptures must
 * follow all drawing to see the whole picture. Screenshots join the same queue as other captures,
 * so a single read-back serves them all.
 */
#include "engine/backend/GlRenderer.h"

#include <algorithm>

#include "engine/backend/Gl.h"
#include "engine/render/RenderScale.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/ScreenCapture.h"

namespace engine {
namespace {

// GL returns the bottom row first while FrameImage keeps the top row first, so rows are copied in
// reverse: at height 3, row 0 comes from row 2.
void ReadBack(int width, int height, FrameImage& image) {
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows must be tightly packed to fit the buffer; an alignment of 8 would pad a 3-pixel row
    // from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    // What blending left in the frame's alpha is no part of the picture.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
}

}  // namespace

// Needs a current GL context, as the icons create GL objects at once. Members are built in the
// header's order, so what each one is handed must be declared before it.
GlRenderer::GlRenderer(GlyphSource* font)
    : text(font, batch), scene(textures), icons(scene), ui(batch, text, textures, icons) {}

void GlRenderer::RenderScene(World& world) {
    const Screen& screen = world.GetScreen();
    const float scale = world.Get<RenderScale>().Scale();
    if (scale < 1.0f) {
        // Made the first time the scale drops below 1, then kept for later frames.
        if (!reducedScene) reducedScene.emplace();
        const SceneTarget::Size size = reducedScene->Begin(screen.Width(), screen.Height(), scale);
        scene.Render(world, size.width, size.height);
        reducedScene->End();
    } else {
        scene.Render(world, screen.Width(), screen.Height());
    }
    // Drawn after the reduced scene has ended and at the screen's own size, so the render scale
    // never blurs text.
    ui.DrawCanvases(world, screen.Width(), screen.Height());
}

void GlRenderer::RenderImmediate(World& world) {
    const Screen& screen = world.GetScreen();
    ui.DrawImmediate(world, screen.Width(), screen.Height());
}

void GlRenderer::RequestCapture(std::function<void(const FrameImage&)> receiver) {
    captures.push_back(std::move(receiver));
}

void GlRenderer::ReadBackCaptures(World& world) {
    auto& screenshots = world.Get<ScreenCapture>();
    if (!screenshots.Pending().empty()) {
        for (const ScreenCapture::Request& request : screenshots.TakePending()) {
            // The request is copied because the loop's list is gone by the time the receiver runs,
            // further down in this same call.
            RequestCapture([&screenshots, request](const FrameImage& image) {
                const std::string failure = WritePng(request.Path, image);
                if (failure.empty()) {
                    screenshots.Saved(request);
                } else {
                    Log::Error("Screenshot: " + failure + ".");
                }
            });
        }
    }
    // Frames nobody asked for skip the read-back, which makes the CPU wait for the GPU.
    if (captures.empty()) return;
    const Screen& screen = world.GetScreen();
    ReadBack(screen.Width(), screen.Height(), captured);
    // Taken out first: a receiver may ask for the next frame's capture.
    auto receivers = std::move(captures);
    captures.clear();
    // Every receiver gets the same image, which the next read-back overwrites, so one that needs
    // the pixels later must copy them.
    for (auto& receiver : receivers) RunGuarded([&] { receiver(captured); });
}

// Icon pictures are not swept here; MaterialIcons limits them itself by drawing over the oldest.
void GlRenderer::Sweep() {
    textures.Sweep();
    scene.Meshes().Sweep();
}

}  // namespace engine
