#pragma once

#include <memory>
#include <string>

#include "app/LaunchOptions.h"
#include "engine/backend/ShownFrames.h"

namespace squish {

// One run of the program: sets up the data dir, storage, assets and the world, runs frames until the run
// ends, writes the state summary and gives the exit status. In the browser the frames come one at a time after
// Run has returned, and the run ends with the page.
class App {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitFailure = 1;
    static constexpr int ExitBadCommandLine = 2;
    static constexpr int ExitBadScript = 3;

    explicit App(LaunchOptions options);
    int Run();

private:
    // Everything a run holds from its start to its end, the world first.
    struct Session;

    static int Fail(int status, const std::string& message);
    int PrintPreferences() const;
    // Up to the first frame; ExitOk when the run can start.
    int Open(Session& session);
    // What every run does once its frames are over; the exit status.
    static int Close(Session& session, bool scriptFailed);
    int RunFrames(std::shared_ptr<Session> session);
    static engine::ShownFrames::Callbacks ShownCallbacks(const std::shared_ptr<Session>& session);

    LaunchOptions options;
};

}  // namespace squish
