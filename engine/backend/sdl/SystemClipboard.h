#pragma once

#include "engine/services/Clipboard.h"

namespace engine {

// The desktop's clipboard through SDL, for windowed runs. It needs SDL's video to be running.
class SystemClipboard final : public Clipboard::Device {
public:
    void SetText(const std::string& text) override;
    std::string GetText() const override;
};

}  // namespace engine
