#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Reads PNG (and the other formats the image decoder knows) into RGBA8 textures.
class ImageFile {
public:
    // The texture, named after the file's path as given; null with `error` set when the file can't be read.
    static TextureRef Load(const std::filesystem::path& path, const std::string& name, std::string& error);
};

}  // namespace engine
