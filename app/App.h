#pragma once

#include <memory>
#include <string>

#include "app/DataDirectory.h"
#include "app/LaunchOptions.h"

namespace engine {
class World;
}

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
    // The platform services a run needs before its first scene: screen, assets, data dir, analytics, clock.
    void ConfigureServices(engine::World& world, const RunDirectories& directories) const;

    LaunchOptions options;
};

}  // namespace squish
