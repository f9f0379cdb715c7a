#include "engine/services/ScreenCapture.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; });
}

}  // namespace

ScreenCapture::ScreenCapture(World& world) : application(world.Get<Application>()) {}

void ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    if (!IsBareFileName(fileName)) {
        Log::Error("a screenshot needs a plain file name, not \"" + fileName + "\"");
        return;
    }
    pending.push_back(
        {fileName, application.HasDataPath() ? application.DataFilePath(fileName) : std::filesystem::path(fileName)});
}

std::vector<ScreenCapture::Request> ScreenCapture::TakePending() { return std::exchange(pending, {}); }

}  // namespace engine
