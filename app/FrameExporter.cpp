/*
 * Saves a run's frames as numbered PNGs through captures requested from the backend. The first
 * failure is kept in error, which stops further writing and asks the world to quit.
 */
#include "app/FrameExporter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/backend/Backend.h"
#include "engine/scene/World.h"

namespace squish {

FrameExporter::FrameExporter(std::string folderPath, engine::World& world)
    : folder(std::move(folderPath)), world(world) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure || !std::filesystem::is_directory(folder))
        error = "--export-frames folder " + folder +
                " can't be made: " + (failure ? failure.message() : std::string("not a folder"));
}

void FrameExporter::CaptureNextFrame(engine::Backend& backend) {
    if (!error.empty()) return;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", ++written);
    // The callback holds this, so the exporter must outlive its pending requests. It checks error
    // again because an earlier capture may have failed since this one was requested.
    backend.RequestCapture([this, file = std::filesystem::path(folder) / name](const engine::FrameImage& image) {
        if (!error.empty()) return;
        const std::string failure = engine::WritePng(file, image);
        if (failure.empty()) return;
        error = "--export-frames: " + failure;
        world.RequestQuit();
    });
}

}  // namespace squish
