#pragma once

#include <string>

namespace squish::testing {

// What a command line printed (its standard output, and its errors where it joins them) and how it ended.
struct CommandRun {
    // The exit status; -1 when the command did not exit by itself (a signal) or could not be started.
    int status = -1;
    std::string output;

    // Runs the command line through the shell and waits for it.
    static CommandRun Of(const std::string& command);
    // The argument in single quotes, for the shell to pass on as it is.
    static std::string Quote(const std::string& argument);
};

}  // namespace squish::testing
