#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/LaunchOptions.h"

namespace squish {

// Parses the program's arguments. A bad command line yields a message for the user and no options.
class CommandLine {
public:
    struct Result {
        LaunchOptions options;
        std::string error;  // empty when the command line was good
        bool Ok() const { return error.empty(); }
    };

    static Result Parse(std::span<const std::string_view> arguments);
    static std::string Usage();
    // "squish X.Y.Z" and a line break; the version is the build's project version.
    static std::string VersionLine();
};

}  // namespace squish
