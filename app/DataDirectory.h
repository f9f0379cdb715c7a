#pragma once

#include <string>

#include "app/LaunchOptions.h"

namespace squish {

// Where a run keeps its preferences and service outputs, and where it reads its assets from.
struct RunDirectories {
    std::string dataDir;
    std::string assetsDir;
    std::string error;  // empty when both are usable
};

inline constexpr const char* NoDataDirMessage = "no data dir: set --data-dir, XDG_DATA_HOME or HOME";

// The data dir --data-dir names, or else the default ($XDG_DATA_HOME/squish, else ~/.local/share/squish); empty
// when neither is known. Nothing is created.
std::string DataDirOf(const LaunchOptions& options);

// Resolves --data-dir (default $XDG_DATA_HOME/squish, else ~/.local/share/squish), creating it when missing,
// and --assets (default: the assets folder beside the program, as in the build tree, or the installed one,
// PREFIX/share/games/squish/assets from PREFIX/games/squish).
RunDirectories ResolveRunDirectories(const LaunchOptions& options);

}  // namespace squish
