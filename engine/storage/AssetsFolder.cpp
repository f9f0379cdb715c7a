/*
 * Reads whole files below a root folder and returns either the text or a message naming the file.
 * ReadText first refuses unusable paths, then anything that is not a regular file or is too large,
 * and only then opens the file.
 */
#include "engine/storage/AssetsFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace engine {
bool AssetsFolder::StaysInside(std::string_view relativePath) {
    const std::filesystem::path path(relativePath);
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    // Whole components are compared, so "a..b" passes, while "a/../b" is refused although it would
    // end up inside.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

std::string AssetsFolder::Location(std::string_view relativePath) const {
    return root.string() + "/" + std::string(relativePath);
}

AssetText AssetsFolder::ReadText(std::string_view relativePath, std::size_t maxBytes) const {
    const std::string location = Location(relativePath);
    const auto fault = [&](const std::string& what) {
        return AssetText{{}, "Can't read asset '" + location + "': " + what};
    };
    // With an empty root, Location would yield a path starting at "/".
    if (root.empty()) return fault("no assets folder is set");
    if (!StaysInside(relativePath)) return fault("not a path inside the assets folder");

    std::error_code error;
    const auto status = std::filesystem::status(location, error);
    // Tested before the error code, which may also be set for a missing file, so that this case
    // gets its plain message.
    if (status.type() == std::filesystem::file_type::not_found) return fault("no such file");
    if (error) return fault(error.message());
    if (!std::filesystem::is_regular_file(status)) return fault("not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(location, error);
    if (error) return fault(error.message());
    const std::string tooLarge = "larger than the " + std::to_string(maxBytes) + " bytes allowed";
    if (size > maxBytes) return fault(tooLarge + " (" + std::to_string(size) + " bytes)");

    // The deleter closes the file on every return below.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(location.c_str(), "rb"), &std::fclose);
    if (!file) return fault(std::strerror(errno));
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    // The limit holds for what is read, too: the file may have grown since its size was asked.
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        // Tested before appending, so the text never grows past maxBytes.
        if (text.size() + got > maxBytes) return fault(tooLarge);
        text.append(buffer, got);
    }
    // fread returns 0 both at the end and on a failure; only ferror tells them apart.
    if (std::ferror(file.get())) return fault(std::strerror(errno));
    return {std::move(text), {}};
}

}  // namespace engine
