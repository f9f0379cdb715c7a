#pragma once

#include <filesystem>
#include <memory>

#include "engine/storage/Preferences.h"
#include "tests/support/TemporaryFolder.h"

namespace squish::testing {

// A fresh preference store on a file in a new temporary folder, installed as the current store for the
// scope's lifetime; the store it replaced comes back afterwards and the folder is removed.
class ScopedPreferences {
public:
    ScopedPreferences();
    ~ScopedPreferences();
    ScopedPreferences(const ScopedPreferences&) = delete;
    ScopedPreferences& operator=(const ScopedPreferences&) = delete;

    engine::Preferences& Store() { return engine::Preferences::Current(); }
    const std::filesystem::path& Folder() const { return folder.Path(); }
    const std::filesystem::path& File() const { return file; }
    // Closes the store and opens the same file again, as the next launch of the program would.
    void Reopen();

private:
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.File("prefs.db");
    std::unique_ptr<engine::Preferences> previous;
};

}  // namespace squish::testing
