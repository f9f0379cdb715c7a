/*
 * Swaps the current preference store for one on a temporary file and swaps the old one back at the
 * end.
 */
#include "tests/support/ScopedPreferences.h"

namespace squish::testing {

ScopedPreferences::ScopedPreferences() { previous = engine::Preferences::Install(engine::Preferences::OpenFile(file)); }

ScopedPreferences::~ScopedPreferences() { engine::Preferences::Install(std::move(previous)); }

void ScopedPreferences::Reopen() {
    // The store handed back is dropped here, so it is gone before the next line opens its file
    // again.
    engine::Preferences::Install(nullptr);
    engine::Preferences::Install(engine::Preferences::OpenFile(file));
}

}  // namespace squish::testing
