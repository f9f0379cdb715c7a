#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/Subsystem.h"

namespace engine {

struct AssetText {
    std::string text;
    // Empty when the read succeeded; otherwise names the file and the fault.
    std::string error;

    bool Ok() const { return error.empty(); }
};

// The read-only assets folder that ships with the program (the app sets its root from --assets).
class AssetsFolder : public Subsystem {
public:
    static constexpr std::size_t defaultMaxBytes = 64u << 20;

    void SetRoot(std::filesystem::path root) { this->root = std::move(root); }
    const std::filesystem::path& Root() const { return root; }

    // The folder's location, a "/" and the relative path.
    std::string Location(std::string_view relativePath) const;
    // Whether a path names something inside the folder: relative, without a root name and without "..".
    // Every path read from the folder, designer data included, passes this first.
    static bool StaysInside(std::string_view relativePath);

    // Reads a whole file, blocking until done. Paths are relative to the folder and stay inside it. A file
    // larger than maxBytes is not read.
    AssetText ReadText(std::string_view relativePath, std::size_t maxBytes = defaultMaxBytes) const;

private:
    std::filesystem::path root;
};

}  // namespace engine
