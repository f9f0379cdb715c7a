#include "engine/backend/FrameImage.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/scene/Log.h"

namespace engine {
namespace {

void Append(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::vector<char>*>(context);
    bytes.insert(bytes.end(), static_cast<const char*>(data), static_cast<const char*>(data) + size);
}

}  // namespace

Color FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Rows are stored from the top while y counts from the bottom: in an image 4 wide and 3 high,
    // At(1, 0) reads row 2, at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

std::string WritePng(const std::filesystem::path& file, const FrameImage& image) {
    std::vector<char> bytes;
    if (image.width <= 0 || image.height <= 0 ||
        !stbi_write_png_to_func(Append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return "the image " + file.string() + " can't be encoded";
    // Through our own stream, so that a failed write (a full disk) is noticed, and beside the file until it is
    // whole, so that a cut one never stands under its name.
    std::filesystem::path part = file;
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    std::error_code failure;
    if (!out) failure = std::error_code(errno, std::generic_category());
    if (!failure) std::filesystem::rename(part, file, failure);
    if (!failure) return {};
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return "the image " + file.string() + " can't be written (" + failure.message() + ")";
}

}  // namespace engine
