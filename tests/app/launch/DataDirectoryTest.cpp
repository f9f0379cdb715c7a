/*
 * Checks how the default data directory is chosen from the environment, and that an explicit
 * option overrides it. A scoped helper sets or unsets a variable and restores it afterwards, so
 * HOME holds for the whole test while XDG_DATA_HOME changes from case to case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/DataDirectory.h"

namespace {

// Sets a variable of this process's environment for the test's length.
class ScopedVariable {
public:
    // A null value unsets the variable. The name is kept as a pointer, so it must outlive the
    // object, as a literal does.
    ScopedVariable(const char* name, const char* value) : name(name) {
        // Copied before the change, since setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    // Empty when the variable was not set, which is different from being set to an empty string.
    std::optional<std::string> previous;
};

TEST(DataDirectory, TheDefaultFollowsAnAbsoluteXdgDataHomeAndIgnoresAnyOther) {
    const ScopedVariable home("HOME", "/home/someone");
    const struct {
        const char* xdg;
        std::string expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/squish"},          {nullptr, "/home/someone/.local/share/squish"},
        {"", "/home/someone/.local/share/squish"},  {"relative/share", "/home/someone/.local/share/squish"},
        {".", "/home/someone/.local/share/squish"},
    };
    for (const auto& c : cases) {
        const ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(squish::DataDirOf({}), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // Set to a usable path so that the option is seen to win over it.
    const ScopedVariable xdg("XDG_DATA_HOME", "/data/xdg");
    squish::LaunchOptions options;
    options.dataDir = "mine";
    EXPECT_EQ(squish::DataDirOf(options), "mine") << "--data-dir wins";
}

}  // namespace
