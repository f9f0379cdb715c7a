#pragma once

#include <string>

#include "engine/scene/Subsystem.h"

namespace engine {

// The text clipboard. On its own it keeps the text in memory, as a headless run or a test needs; a windowed
// backend connects the desktop's clipboard, which then holds the text so other programs share it.
class Clipboard : public Subsystem {
public:
    // Where the text really lives while connected.
    class Device {
    public:
        virtual ~Device() = default;
        virtual void SetText(const std::string& text) = 0;
        virtual std::string GetText() const = 0;
    };

    void SetText(const std::string& text);
    // Empty when the clipboard holds no text.
    std::string GetText() const;
    // Null goes back to the in-memory text, which then holds what the device held last (so a run's end can
    // still say what was on it); a device taken over starts empty.
    void Connect(Device* newDevice);

private:
    Device* device = nullptr;
    std::string text;
};

}  // namespace engine
