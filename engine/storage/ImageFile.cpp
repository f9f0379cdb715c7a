#include "engine/storage/ImageFile.h"

#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

TextureRef ImageFile::Load(const std::filesystem::path& path, const std::string& name, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!decoded) {
        error = "image " + path.string() + " can't be read: " + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return std::make_shared<Texture>(name, width, height, std::move(rgba));
}

}  // namespace engine
