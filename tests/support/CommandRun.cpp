/*
 * Runs a shell command through popen, reading its output to the end before pclose collects the
 * status, so a full pipe can't block the command.
 */
#include "tests/support/CommandRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace squish::testing {

CommandRun CommandRun::Of(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

std::string CommandRun::Quote(const std::string& argument) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and reopens it.
    for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace squish::testing
