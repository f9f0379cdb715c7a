#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// A float RGBA image drawn into with coverage-blended shapes, then saved as PNG.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }

    // Source-over blend of a colour with a coverage in 0..1.
    void Blend(int x, int y, Rgba colour, float coverage);
    void FillCircle(float cx, float cy, float radius, Rgba colour);
    void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba colour);

    bool SavePng(const std::string& path) const;

private:
    int width;
    int height;
    std::vector<Rgba> pixels;
};

}  // namespace assetgen
