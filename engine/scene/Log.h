#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Messages go to one sink, stderr unless replaced; tests install their own to read them back.
// On stderr a plain run stays quiet: warnings and errors always show, info lines only once asked for.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // Safe from any thread: the analytics worker logs too.
    static void Write(LogLevel level, std::string_view message);

    // Installs a sink and returns the one it replaced; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // Whether info lines reach stderr (off until a program turns it on); an installed sink gets every line.
    static void ShowInfoOnStderr(bool shown);
};

}  // namespace engine
