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

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Two chunk layouts the decoder mishandles, refused before it sees them: an empty image data chunk, which
// it copies through a null pointer when it comes first, and a chunk longer than what is left of the file,
// for which it reserves the whole claimed length (up to 2 GiB) before finding the data missing. Neither
// carries an image, and no writer of our assets makes one. Empty when the chunks are sound.
std::string ChunkFault(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t ChunkHead = 8;      // length and type
    constexpr std::size_t ChunkChecksum = 4;  // after the data
    for (std::size_t at = PngSignature.size(); at + ChunkHead <= bytes.size();) {
        const std::uint32_t length = BigEndian32(bytes, at);
        const std::span<const std::uint8_t> type = bytes.subspan(at + 4, 4);
        if (length == 0 && std::equal(type.begin(), type.end(), "IDAT")) return "has an empty image data chunk";
        if (length + ChunkChecksum > bytes.size() - at - ChunkHead)
            return "is cut short: a chunk of " + std::to_string(length) + " bytes runs past the end of the file";
        at += ChunkHead + length + ChunkChecksum;
    }
    return {};
}

// The decoder's reason can be empty: it names an unknown chunk by its type bytes, which may start with a zero.
std::string DecoderFault() {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "not a readable PNG";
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
    if (const std::string fault = ChunkFault(bytes); !fault.empty()) {
        error = "image " + source + " " + fault;
        return nullptr;
    }
    const auto length = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        error = "image " + source + " can't be read: " + DecoderFault();
        return nullptr;
    }
    if (width > MaxSide || height > MaxSide) {
        error = "image " + source + " is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, larger than " + std::to_string(MaxSide) + " on a side";
        return nullptr;
    }
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!decoded) {
        error = "image " + source + " can't be read: " + DecoderFault();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return std::make_shared<Texture>(name, width, height, std::move(rgba));
}

}  // namespace engine
