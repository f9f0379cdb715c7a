#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A user interface text label: the string it shows and how. The renderer draws it in its element's
// rectangle, centred vertically. Labels let touches through unless `raycastTarget` is set.
class Text : public Graphic {
public:
    Text() {
        color = Color::Black();
        raycastTarget = false;
    }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // Size of the font in canvas units; the renderer multiplies it by the element's pixel scale.
    int fontSize = 48;
    TextAlignment alignment = TextAlignment::Center;

    GraphicKind Kind() const override { return GraphicKind::Text; }

private:
    std::string text;
};

}  // namespace engine
