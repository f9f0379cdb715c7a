#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Subsystem.h"
#include "engine/ui/GuiData.h"

namespace engine {

class World;

// The immediate-mode interface of a world: components call it from OnGUI, and the renderer draws what was
// recorded once the pass is over (FrameRenderer::RenderImmediate). Each frame starts a new list, so what is
// drawn is exactly what this frame's pass asked for. Recording allocates nothing once the buffers have grown
// to a frame's worth.
class Gui : public Subsystem {
public:
    explicit Gui(World& world) : world(world) {}

    void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    // Nothing is drawn for a missing texture.
    void DrawTexture(const Rect& rect, const TextureRef& texture, ScaleMode scaleMode = ScaleMode::StretchToFill,
                     bool alphaBlend = true);
    void DrawTextureDirect(const Rect& rect, const TextureRef& texture);

    // This frame's commands in the order they were made; empty in a frame that recorded none.
    std::span<const GuiCommand> Commands() const;
    std::string_view TextOf(const GuiCommand& command) const;

private:
    // Drops the previous frame's commands when the first one of a new frame arrives.
    GuiCommand& Record(GuiCommandKind kind, const Rect& rect);
    bool Current() const;

    World& world;
    std::vector<GuiCommand> commands;
    std::string text;
    int recordedFrame = -1;
};

}  // namespace engine
