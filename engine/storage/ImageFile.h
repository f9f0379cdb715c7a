#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Reads PNG images into RGBA8 textures. Other formats, and images larger than the caps, are refused from
// their first bytes and header, before anything is decoded.
class ImageFile {
public:
    static constexpr int MaxSide = 4096;
    static constexpr std::size_t MaxFileBytes = 64u << 20;

    // The texture, named after the file's path as given; null with `error` set when the file can't be read.
    static TextureRef Load(const std::filesystem::path& path, const std::string& name, std::string& error);
    // The same from bytes in memory; `source` names them in the error.
    static TextureRef Decode(std::span<const std::uint8_t> bytes, const std::string& name, const std::string& source,
                             std::string& error);
};

}  // namespace engine
