#pragma once

#include <optional>
#include <string>

namespace squish {

// Everything the command line can set. Defaults are those of a plain windowed run.
struct LaunchOptions {
    std::string dataDir;    // empty: resolved from the environment
    std::string assetsDir;  // empty: the folder beside the program
    bool headless = false;
    int fps = 60;
    bool fixedStep = false;  // every frame lasts 1/fps s of game time, whatever the clock says
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string scriptFile;
    std::string dumpStateFile;
    std::string recordFile;
    std::string exportFramesDir;
    std::string audioOutFile;
    std::string glyphAtlasDir;  // empty: text from the font, rasterized as it is drawn
    std::string now;            // YYYY-MM-DDTHH:MM:SS, validated
    bool analyticsSdkAvailable = true;
    bool printPrefs = false;
    bool developerTools = false;
    bool verbose = false;  // info lines on stderr too, not only warnings and errors
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    bool showHelp = false;
    bool showVersion = false;
};

}  // namespace squish
