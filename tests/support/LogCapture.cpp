/*
 * Routes the engine's log into a list guarded by a mutex, so threads may log while the test reads.
 * The sink holds a pointer to this object, which is why the class can't be copied and the
 * destructor puts the old sink back before the members go.
 */
#include "tests/support/LogCapture.h"

namespace squish::testing {

LogCapture::LogCapture() {
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
        const std::lock_guard lock(mutex);
        entries.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() { engine::Log::SetSink(std::move(previous)); }

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    const std::lock_guard lock(mutex);
    return entries;
}

std::vector<std::string> LogCapture::Messages(engine::LogLevel level) const {
    const std::lock_guard lock(mutex);
    std::vector<std::string> found;
    for (const Entry& entry : entries)
        if (entry.level == level) found.push_back(entry.message);
    return found;
}

// Takes no lock of its own: Count locks the mutex, which is not recursive.
bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const {
    const std::lock_guard lock(mutex);
    int count = 0;
    for (const Entry& entry : entries)
        if (entry.message.find(fragment) != std::string::npos) ++count;
    return count;
}

void LogCapture::Clear() {
    const std::lock_guard lock(mutex);
    entries.clear();
}

}  // namespace squish::testing
