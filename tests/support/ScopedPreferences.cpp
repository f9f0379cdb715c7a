#include "tests/support/ScopedPreferences.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace squish::testing {

ScopedPreferences::ScopedPreferences() {
    std::string pattern = (std::filesystem::temp_directory_path() / "squish-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder for preferences");
    folder = pattern;
    file = folder / "prefs.db";
    previous = engine::Preferences::Install(engine::Preferences::OpenFile(file));
}

ScopedPreferences::~ScopedPreferences() {
    engine::Preferences::Install(std::move(previous));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void ScopedPreferences::Reopen() {
    engine::Preferences::Install(nullptr);
    engine::Preferences::Install(engine::Preferences::OpenFile(file));
}

}  // namespace squish::testing
