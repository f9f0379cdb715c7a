/*
 * Gives the harnesses a silent log and input files on disk. The first WriteScratchFile call
 * creates one folder, which later calls share until static destruction removes it.
 */
#include "fuzz/support/FuzzInput.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/scene/Log.h"

namespace squish::fuzzing {
namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "squish-fuzz-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so pattern holds the real path afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("can't make a scratch folder in " + pattern);
        path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace

void QuietLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

std::filesystem::path WriteScratchFile(const std::string& name, FuzzInput input) {
    static const ScratchFolder folder;
    const std::filesystem::path file = folder.path / name;
    // The temporary stream closes with this statement, so the bytes are written out before the
    // path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data), static_cast<std::streamsize>(input.size));
    return file;
}

}  // namespace squish::fuzzing
