#pragma once

#include <filesystem>
#include <functional>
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

    // Whether a screenshot may be saved under the name: a bare file name ending in ".png". Nothing outside the
    // folder is reachable, and none of the files the program keeps there (prefs.db, analytics.jsonl, ...) can
    // be overwritten.
    static bool IsScreenshotName(const std::string& fileName);
    // A name that is no screenshot name is refused with a log line.
    void CaptureScreenshot(const std::string& fileName);

    // Requests not yet fulfilled, oldest first.
    const std::vector<Request>& Pending() const { return pending; }
    // For the renderer: the requests to fulfil now.
    std::vector<Request> TakePending();
    // For the renderer: a screenshot written to its file, which the platform may hand on (the browser build
    // downloads it).
    void Saved(const Request& request) const;
    void SetOnSaved(std::function<void(const Request&)> callback) { onSaved = std::move(callback); }

private:
    Application& application;
    std::vector<Request> pending;
    std::function<void(const Request&)> onSaved;
};

}  // namespace engine
