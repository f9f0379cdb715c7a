/*
 * Turns the program's arguments into a LaunchOptions or the message for the first argument that is
 * wrong. Parse hands each argument to ApplyOption, which looks its name up among the flags and
 * then among the options that take a value. A value's parser checks the text and stores it in the
 * options. Parsers and ApplyOption alike return a message, where an empty string means success,
 * and that is what keeps Parse going.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/portable/NumberText.h"
#include "engine/services/LocalDateTime.h"

namespace squish {
namespace {

constexpr int MaxDimension = 16384;

using engine::ParseNumber;

// The finiteness check matters because infinity would pass the comparison with zero and give a
// limit no run reaches. A refused number may already have been written to value, so callers pass a
// local and copy it only on success.
bool ParsePositiveSeconds(std::string_view text, double& value) {
    if (!ParseNumber(text, value)) return false;
    return std::isfinite(value) && value > 0.0;
}

using ValueParser = std::function<std::string(std::string_view, LaunchOptions&)>;

// Both bounds are allowed, and out changes only on success. With --fps 0 the test 0 < 1 returns
// the message; that lower bound also keeps App's 1 / fps from dividing by zero.
std::string IntIn(std::string_view text, int min, int max, int& out, std::string_view option) {
    int value = 0;
    if (!ParseNumber(text, value) || value < min || value > max)
        return std::string(option) + " needs a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not '" + std::string(text) + "'";
    out = value;
    return {};
}

// An empty name would quietly mean the default (for --data-dir, the user's real data).
ValueParser PathOption(std::string_view option, std::string LaunchOptions::*field) {
    // The parser keeps option as a view, not a copy, so the name must outlive the table; the
    // string literals passed below do. The member pointer says which string of the options to
    // fill.
    return [option, field](std::string_view v, LaunchOptions& o) {
        if (v.empty()) return std::string(option) + " needs a name, not an empty one";
        o.*field = v;
        return std::string();
    };
}

// The keys are views too and need literals for the same reason. The table is built on the first
// call and then shared.
const std::map<std::string_view, ValueParser>& OptionsWithValue() {
    static const std::map<std::string_view, ValueParser> parsers = {
        {"--data-dir", PathOption("--data-dir", &LaunchOptions::dataDir)},
        {"--assets", PathOption("--assets", &LaunchOptions::assetsDir)},
        {"--script", PathOption("--script", &LaunchOptions::scriptFile)},
        {"--dump-state", PathOption("--dump-state", &LaunchOptions::dumpStateFile)},
        {"--record", PathOption("--record", &LaunchOptions::recordFile)},
        {"--export-frames", PathOption("--export-frames", &LaunchOptions::exportFramesDir)},
        {"--audio-out", PathOption("--audio-out", &LaunchOptions::audioOutFile)},
        // Not in the help: draws text from a baked glyph atlas as the web build does, to compare the two here.
        {"--glyph-atlas", PathOption("--glyph-atlas", &LaunchOptions::glyphAtlasDir)},
        {"--fps", [](std::string_view v, LaunchOptions& o) { return IntIn(v, 1, 1000, o.fps, "--fps"); }},
        {"--width",
         [](std::string_view v, LaunchOptions& o) {
             // Tells a size that was asked for from the default one, even when the numbers are
             // equal. Either of --width and --height sets it.
             o.sizeGiven = true;
             return IntIn(v, 1, MaxDimension, o.width, "--width");
         }},
        {"--height",
         [](std::string_view v, LaunchOptions& o) {
             o.sizeGiven = true;
             return IntIn(v, 1, MaxDimension, o.height, "--height");
         }},
        {"--frames",
         [](std::string_view v, LaunchOptions& o) {
             // Zero is accepted, unlike for --seconds: App then closes the run without running a
             // frame.
             long long frames = 0;
             if (!ParseNumber(v, frames) || frames < 0)
                 return "--frames needs a whole number of frames, not '" + std::string(v) + "'";
             o.frames = frames;
             return std::string();
         }},
        {"--seconds",
         [](std::string_view v, LaunchOptions& o) {
             double seconds = 0.0;
             if (!ParsePositiveSeconds(v, seconds))
                 return "--seconds needs a positive number of seconds, not '" + std::string(v) + "'";
             o.seconds = seconds;
             return std::string();
         }},
        {"--now",
         [](std::string_view v, LaunchOptions& o) {
             // The parse is only a check here; the options keep the text itself.
             if (!engine::LocalDateTime::Parse(v))
                 return "--now needs a local time as YYYY-MM-DDTHH:MM:SS, not '" + std::string(v) + "'";
             o.now = v;
             return std::string();
         }},
        {"--analytics-sdk-status",
         [](std::string_view v, LaunchOptions& o) {
             // Only these two exact spellings get past this test, so the comparison below can take
             // whatever isn't "available" as "unavailable".
             if (v != "available" && v != "unavailable")
                 return "--analytics-sdk-status is 'available' or 'unavailable', not '" + std::string(v) + "'";
             o.analyticsSdkAvailable = v == "available";
             return std::string();
         }},
    };
    return parsers;
}

// Flags can only be switched on, so repeating one changes nothing. A new flag needs just its bool
// in LaunchOptions and an entry here.
const std::map<std::string_view, bool LaunchOptions::*>& Flags() {
    static const std::map<std::string_view, bool LaunchOptions::*> flags = {
        {"--headless", &LaunchOptions::headless},      {"--fixed-step", &LaunchOptions::fixedStep},
        {"--print-prefs", &LaunchOptions::printPrefs}, {"--dev", &LaunchOptions::developerTools},
        {"--help", &LaunchOptions::showHelp},          {"-h", &LaunchOptions::showHelp},
        {"--version", &LaunchOptions::showVersion},    {"--verbose", &LaunchOptions::verbose},
    };
    return flags;
}

// Applies the option at arguments[i], moving i past its value when that is the next argument; returns the
// error, empty when there is none.
std::string ApplyOption(std::span<const std::string_view> arguments, std::size_t& i, LaunchOptions& options) {
    // "--name=value" as GNU tools take it: the value is all that follows the first '=', even an empty one or
    // one that starts with "--".
    const std::string_view argument = arguments[i];
    // For "--fps=30" equals is 5, the name is "--fps" and the value starts at 6. Only arguments
    // with two dashes are split, so "-h=1" stays whole and ends as an unknown option.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
    const bool valueAttached = equals != std::string_view::npos;
    // Without an attached value equals is npos, and substr then gives the whole argument.
    const std::string name(argument.substr(0, equals));
    if (const auto flag = Flags().find(name); flag != Flags().end()) {
        // Refusing a value keeps "--headless=false" from switching the flag on.
        if (valueAttached) return name + " takes no value";
        options.*(flag->second) = true;
        return {};
    }
    const auto parser = OptionsWithValue().find(name);
    if (parser == OptionsWithValue().end()) return "unknown option '" + name + "'";
    // The text after '=' may be empty, as in "--data-dir="; it is left to the option's parser to
    // refuse it.
    if (valueAttached) return parser->second(argument.substr(equals + 1), options);
    // An option where its value should be means the value was left out; taking it as the value would also
    // lose the option.
    if (i + 1 >= arguments.size()) return name + " needs a value";
    // Only two dashes count as an option, so "--frames -5" reaches the parser, which reports the
    // bad number. A value that does start with two dashes has to be attached with '='.
    if (arguments[i + 1].starts_with("--"))
        return name + " needs a value, not the option " + std::string(arguments[i + 1]);
    // Stepping i here makes Parse's own ++i land on the next option instead of on this value.
    return parser->second(arguments[++i], options);
}

}  // namespace

// The program's name must not be among the arguments, as the first one is already read as an
// option. A repeated option's last value wins: "--fps 30 --fps 60" leaves 60. After an error the
// options still hold what was applied before it, so check Ok() before using them.
CommandLine::Result CommandLine::Parse(std::span<const std::string_view> arguments) {
    Result result;
    for (std::size_t i = 0; i < arguments.size() && result.Ok(); ++i)
        result.error = ApplyOption(arguments, i, result.options);
    return result;
}

// The defaults and exit statuses are written out by hand, so a change to LaunchOptions or to App's
// exit constants has to be repeated here.
std::string CommandLine::Usage() {
    return "usage: squish [options]   (a value follows its option, or is attached with '=': --fps=30)\n"
           "  --data-dir DIR             preferences and service outputs (default $XDG_DATA_HOME/squish)\n"
           "  --assets DIR               the assets folder (default: beside the program)\n"
           "  --headless                 no window; frames run as fast as possible at a fixed frame time\n"
           "  --fps N                    frame rate of a headless or fixed-step run (default 60)\n"
           "  --fixed-step               every frame lasts 1/fps s of game time, however long it took\n"
           "  --frames N | --seconds S   stop after that many frames or seconds of game time\n"
           "  --script FILE              drive the run with an input script\n"
           "  --dump-state FILE          write the state summary when the run ends\n"
           "  --record FILE              write what you do as an input script that replays the run\n"
           "  --export-frames DIR        write every rendered frame as a numbered PNG into DIR\n"
           "  --audio-out FILE           write the sound as a WAV (48 kHz stereo), sample-exact with a headless run\n"
           "  --now YYYY-MM-DDTHH:MM:SS  the local wall-clock time at start\n"
           "  --analytics-sdk-status available|unavailable\n"
           "  --print-prefs              print every stored preference and exit\n"
           "  --width W --height H       window or headless screen size (default 1080 x 1920)\n"
           "  --dev                      developer tools: frame-time label, S saves a screenshot\n"
           "  --verbose                  info lines on stderr too (warnings and errors always show)\n"
           "  --help | --version         print this or the version and exit\n"
           "exit status: 0 done, 1 data that can't be used (the file is named), 2 bad command line, 3 bad script\n";
}

// Starting from a std::string is what lets the pieces be joined with +.
std::string CommandLine::VersionLine() { return std::string("squish ") + SQUISH_VERSION + "\n"; }

}  // namespace squish
