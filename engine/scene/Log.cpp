/*
 * Hands each message to the installed sink, or prints it to stderr when there is none. One mutex
 * is held for the whole call, so a sink is never swapped while it runs. It isn't recursive, so a
 * sink must not log or call SetSink itself.
 */
#include "engine/scene/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

std::atomic<bool> infoOnStderr{false};

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    const std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    if (level == LogLevel::Info && !infoOnStderr) return;
    // The precision bounds the read, since a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    const std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::ShowInfoOnStderr(bool shown) { infoOnStderr = shown; }

}  // namespace engine
