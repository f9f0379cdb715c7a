#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A user interface text label: the string it shows and how. The renderer draws it in its rectangle.
class Text : public Component {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // Pixel size of the font.
    int fontSize = 48;
    Color color = Color::Black();
    TextAlignment alignment = TextAlignment::Center;

private:
    std::string text;
};

}  // namespace engine
