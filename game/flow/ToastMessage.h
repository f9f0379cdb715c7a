#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Text;
}

// A short message that hides itself three seconds after the last one was shown.
class ToastMessage : public engine::Component {
public:
    static constexpr float duration = 3.0f;

    void ShowMessage(const std::string& message);

    engine::Text* textMessage = nullptr;

private:
    engine::Routine ShowMessageTimer(std::string message, float duration);
};
