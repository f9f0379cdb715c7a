/*
 * Records draw calls into a command list and one string holding all label text, both stamped with
 * the frame of the last recording. The first Record of a new frame empties both; until then
 * Commands hides the old ones by comparing the stamp.
 */
#include "engine/ui/Gui.h"

#include "engine/scene/World.h"

namespace engine {

void Gui::Label(const Rect& rect, std::string_view label, const GuiStyle& style) {
    // Record comes first because it may clear the text. After a label "Score", a label "Lives"
    // gets offset 5 and length 5.
    GuiCommand& command = Record(GuiCommandKind::Label, rect);
    command.textOffset = text.size();
    command.textLength = label.size();
    command.style = style;
    text.append(label);
}

void Gui::DrawTexture(const Rect& rect, const TextureRef& texture, ScaleMode scaleMode, bool alphaBlend) {
    if (!texture) return;
    GuiCommand& command = Record(GuiCommandKind::Texture, rect);
    command.texture = texture;
    command.scaleMode = scaleMode;
    command.alphaBlend = alphaBlend;
}

void Gui::DrawTextureDirect(const Rect& rect, const TextureRef& texture) {
    if (!texture) return;
    Record(GuiCommandKind::DirectTexture, rect).texture = texture;
}

std::span<const GuiCommand> Gui::Commands() const {
    return Current() ? std::span<const GuiCommand>(commands) : std::span<const GuiCommand>{};
}

std::string_view Gui::TextOf(const GuiCommand& command) const {
    // The view points into the shared string, so recording another label can invalidate it.
    return std::string_view(text).substr(command.textOffset, command.textLength);
}

GuiCommand& Gui::Record(GuiCommandKind kind, const Rect& rect) {
    if (!Current()) {
        commands.clear();
        text.clear();
        recordedFrame = world.GetTime().FrameCount();
    }
    GuiCommand& command = commands.emplace_back();
    command.kind = kind;
    command.rect = rect;
    return command;
}

bool Gui::Current() const { return recordedFrame == world.GetTime().FrameCount(); }

}  // namespace engine
