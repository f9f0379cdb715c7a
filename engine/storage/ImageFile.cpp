#include "engine/storage/ImageFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <iterator>
#include <vector>

// Only the PNG decoder is compiled in: the others would accept files no asset is ever written as.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool StartsWithPngSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= PngSignature.size() && std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin());
}

}  // namespace

TextureRef ImageFile::Load(const std::filesystem::path& path, const std::string& name, std::string& error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "image " + path.string() + " can't be opened";
        return nullptr;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > MaxFileBytes) {
        error = "image " + path.string() + " is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB";
        return nullptr;
    }
    file.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "image " + path.string() + " can't be read";
        return nullptr;
    }
    return Decode(bytes, name, path.string(), error);
}

TextureRef ImageFile::Decode(std::span<const std::uint8_t> bytes, const std::string& name, const std::string& source,
                             std::string& error) {
    if (!StartsWithPngSignature(bytes)) {
        error = "image " + source + " is not a PNG file";
        return nullptr;
    }
    const auto length = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        error = "image " + source + " can't be read: " + stbi_failure_reason();
        return nullptr;
    }
    if (width > MaxSide || height > MaxSide) {
        error = "image " + source + " is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, larger than " + std::to_string(MaxSide) + " on a side";
        return nullptr;
    }
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!decoded) {
        error = "image " + source + " can't be read: " + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return std::make_shared<Texture>(name, width, height, std::move(rgba));
}

}  // namespace engine
