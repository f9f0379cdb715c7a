#pragma once

namespace engine {

class World;

// The frame loop's drawing steps. The SDL backend implements it; a world without one renders nothing.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // After LateUpdate: the scene and the retained user interface.
    virtual void RenderScene(World& world) = 0;
    // After OnGUI: the immediate-mode draw commands.
    virtual void RenderImmediate(World& world) = 0;
    // End of frame: pending screenshots, then presenting the frame.
    virtual void EndFrame(World& world) = 0;
};

}  // namespace engine
