#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A rendered frame read back: RGBA8, opaque, rows from the top as image files keep them.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at x, y counted from the bottom left, as screen positions are.
    Color At(int x, int y) const;
};

// Writes the image as a PNG file, whole or not at all (a write that fails leaves no file). Empty when written;
// otherwise why not, naming the file.
std::string WritePng(const std::filesystem::path& file, const FrameImage& image);

}  // namespace engine
