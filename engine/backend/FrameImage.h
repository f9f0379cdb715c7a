#pragma once

#include <cstdint>
#include <filesystem>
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

// Writes the image as a PNG file; false, with the reason in the log, when it can't.
bool WritePng(const std::filesystem::path& file, const FrameImage& image);

}  // namespace engine
