#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

// A short message that hides itself three seconds after the last one was shown, fading in as it comes and out
// over its last moments.
class ToastMessage : public engine::Component {
public:
    static constexpr float duration = 3.0f;
    static constexpr float fadeSeconds = 0.25f;

    void ShowMessage(const std::string& message);
    // How much of the toast shows, 0 to 1: what its graphics' tints carry.
    float Opacity() const { return opacity; }

    engine::Text* textMessage = nullptr;
    // Faded with the text: the plate behind it.
    std::vector<engine::Graphic*> fadedGraphics;

private:
    engine::Routine ShowMessageTimer(float duration);
    void SetOpacity(float value);

    float opacity = 0.0f;
};
