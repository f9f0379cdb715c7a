/*
 * Turns the command line into an exit code: a parse error goes to stderr, version and help go to
 * stdout, and otherwise the App runs and its result is returned. With both flags given, version
 * wins.
 */
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    // Skips the program's name. The views point into argv, which outlives them.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const squish::CommandLine::Result parsed = squish::CommandLine::Parse(arguments);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "squish: %s (try --help)\n", parsed.error.c_str());
        return squish::App::ExitBadCommandLine;
    }
    if (parsed.options.showVersion) {
        std::fputs(squish::CommandLine::VersionLine().c_str(), stdout);
        return squish::App::ExitOk;
    }
    if (parsed.options.showHelp) {
        std::fputs(squish::CommandLine::Usage().c_str(), stdout);
        return squish::App::ExitOk;
    }
    return squish::App(parsed.options).Run();
}
