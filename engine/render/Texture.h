#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image that designer data names and the renderer uploads. Shared by reference.
class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
        : name(std::move(name)), width(width), height(height), pixels(std::move(rgba)) {}

    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    // width * height * 4 bytes, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }

private:
    std::string name;
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace engine
