/*
 * Works out the folders a run uses, preferring what the options name and falling back to the
 * environment or the program's own location. DataDirOf only computes a path, while
 * ResolveRunDirectories also creates the data dir and checks that the assets folder exists.
 * Problems come back as text in the error field.
 */
#include "app/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace squish {
namespace {

namespace fs = std::filesystem;

// A relative XDG_DATA_HOME is not a place (it would follow the working directory), so it counts as unset.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "squish").string();
    // An empty HOME counts as unset, or the path would be relative to the working directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "squish").string();
    return {};
}

std::string DefaultAssetsDir() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return "assets";
    for (const fs::path& candidate :
         {program.parent_path() / "assets", program.parent_path() / ".." / "share" / "games" / "squish" / "assets"})
        if (fs::is_directory(candidate, error)) return candidate.lexically_normal().string();
    // Neither candidate exists, but a path is still returned so that the caller's error can name
    // it.
    return (program.parent_path() / "assets").string();
}

}  // namespace

std::string DataDirOf(const LaunchOptions& options) {
    return options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
}

RunDirectories ResolveRunDirectories(const LaunchOptions& options) {
    RunDirectories directories{
        DataDirOf(options), options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir, {}};
    if (directories.dataDir.empty()) {
        directories.error = NoDataDirMessage;
        return directories;
    }
    std::error_code error;
    fs::create_directories(directories.dataDir, error);
    if (error || !fs::is_directory(directories.dataDir)) {
        directories.error = "data dir " + directories.dataDir + " can't be created: " + error.message();
        return directories;
    }
    // The assets folder is only looked for, never created.
    if (!fs::is_directory(directories.assetsDir, error))
        directories.error = "assets folder " + directories.assetsDir + " not found (set --assets DIR)";
    return directories;
}

}  // namespace squish
