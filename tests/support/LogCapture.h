#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Log.h"

namespace squish::testing {

// Replaces the engine's log sink for its lifetime and keeps every message for the test to read.
class LogCapture {
public:
    struct Entry {
        engine::LogLevel level;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    std::vector<std::string> Messages(engine::LogLevel level) const;
    std::vector<std::string> Errors() const { return Messages(engine::LogLevel::Error); }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    engine::Log::Sink previous;
};

}  // namespace squish::testing
