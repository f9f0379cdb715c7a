#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Subsystem.h"

namespace engine {

class Application;
class World;

// Screenshot requests of a frame, which the renderer fulfils when the frame ends (FrameRenderer::EndFrame).
// The files go to the platform's screenshot folder, which is the data dir.
class ScreenCapture : public Subsystem {
public:
    struct Request {
        std::string FileName;
        std::filesystem::path Path;
    };

    explicit ScreenCapture(World& world);

    // A bare file name; anything that could reach outside the folder is refused with a log line.
    void CaptureScreenshot(const std::string& fileName);

    // Requests not yet fulfilled, oldest first.
    const std::vector<Request>& Pending() const { return pending; }
    // For the renderer: the requests to fulfil now.
    std::vector<Request> TakePending();

private:
    Application& application;
    std::vector<Request> pending;
};

}  // namespace engine
