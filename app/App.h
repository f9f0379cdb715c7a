#pragma once

#include <memory>
#include <string>

#include "app/LaunchOptions.h"

namespace squish {

// One run of the program: sets up the data dir, storage, assets and the world, runs frames until the run
// ends, writes the state summary and gives the exit status.
class App {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitFailure = 1;
    static constexpr int ExitBadCommandLine = 2;
    static constexpr int ExitBadScript = 3;

    explicit App(LaunchOptions options);
    int Run();

private:
    int Fail(int status, const std::string& message) const;
    int PrintPreferences() const;

    LaunchOptions options;
};

}  // namespace squish
