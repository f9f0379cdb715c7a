#pragma once

#include <string>

namespace engine {
class Backend;
class World;
}  // namespace engine

namespace squish {

// Writes every rendered frame of a run as a numbered PNG (frame_00001.png, frame_00002.png, ...) into a
// folder, for clips of a squish (--export-frames; scripts/clip.sh turns them into a GIF and an MP4).
class FrameExporter {
public:
    // Makes the folder; on failure Error() says why and nothing is written.
    FrameExporter(std::string folder, engine::World& world);

    // Why the folder could not be made or a frame not written (the run is then asked to end); empty while all
    // is well. Every file in the folder is a whole PNG either way.
    const std::string& Error() const { return error; }
    // Asks the backend for the frame about to be drawn.
    void CaptureNextFrame(engine::Backend& backend);

private:
    std::string folder;
    engine::World& world;
    std::string error;
    int written = 0;
};

}  // namespace squish
