/*
 * Draws antialiased shapes into a grid of float pixels and writes the result as an 8-bit PNG. Both
 * fill methods walk a bounding box, turn each pixel centre's distance from the shape's edge into a
 * coverage, and leave clipping and mixing to Blend. Colours are stored unmultiplied by alpha, so
 * SavePng can convert each channel on its own.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width * height)) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    Rgba& d = At(x, y);
    const float outA = a + d.a * (1.0f - a);
    // Both layers are fully transparent here, and the divisions below would be by zero.
    if (outA <= 0.0f) return;
    d.r = (c.r * a + d.r * d.a * (1.0f - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1.0f - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1.0f - a)) / outA;
    d.a = outA;
}

void Canvas::FillCircle(float cx, float cy, float radius, Rgba colour) {
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge is one pixel wide: with radius 10, a centre at distance 9.5 gets 1, at 10
            // gets 0.5 and at 10.5 gets 0.
            Blend(x, y, colour, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
        }
}

void Canvas::FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba colour) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Offsets beyond the box of corner centres: one is 0 along a straight side, and both
            // are positive only in a corner, where hypot rounds it.
            const float qx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.0f);
            const float qy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.0f);
            const float outside = std::hypot(qx, qy) - radius;
            Blend(x, y, colour, std::clamp(0.5f - outside, 0.0f, 1.0f));
        }
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(pixels.size() * 4);
    const auto toByte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        bytes[i * 4 + 0] = toByte(pixels[i].r);
        bytes[i * 4 + 1] = toByte(pixels[i].g);
        bytes[i * 4 + 2] = toByte(pixels[i].b);
        bytes[i * 4 + 3] = toByte(pixels[i].a);
    }
    return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
}

}  // namespace assetgen
