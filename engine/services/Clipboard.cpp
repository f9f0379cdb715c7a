/*
 * Passes text to the connected device, or keeps it in memory without one.
 */
#include "engine/services/Clipboard.h"

namespace engine {

void Clipboard::SetText(const std::string& newText) {
    if (device) {
        device->SetText(newText);
    } else {
        text = newText;
    }
}

std::string Clipboard::GetText() const { return device ? device->GetText() : text; }

void Clipboard::Connect(Device* newDevice) {
    // Read before the pointer changes, while the old device can still be asked.
    text = device ? device->GetText() : std::string();
    device = newDevice;
}

}  // namespace engine
