/*
 * Queues screenshot requests under checked names until the renderer takes them, then passes each
 * one reported as saved to an optional callback.
 */
#include "engine/services/ScreenCapture.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"

namespace engine {

ScreenCapture::ScreenCapture(World& world) : application(world.Get<Application>()) {}

bool ScreenCapture::IsScreenshotName(const std::string& name) {
    constexpr std::string_view suffix = ".png";
    // The size test refuses a bare ".png". Characters are compared as unsigned, since UTF-8 bytes
    // above 0x7F could otherwise be negative and count as control characters.
    return name.size() > suffix.size() && name.ends_with(suffix) && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; });
}

void ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    if (!IsScreenshotName(fileName)) {
        Log::Error("a screenshot needs a plain file name ending in .png, not \"" + fileName + "\"");
        return;
    }
    // The path is settled now, not when the image is written; without a data path it is relative
    // to the working directory.
    pending.push_back(
        {fileName, application.HasDataPath() ? application.DataFilePath(fileName) : std::filesystem::path(fileName)});
}

// Leaves the queue empty, so a request is handed out once.
std::vector<ScreenCapture::Request> ScreenCapture::TakePending() { return std::exchange(pending, {}); }

void ScreenCapture::Saved(const Request& request) const {
    if (onSaved) onSaved(request);
}

}  // namespace engine
