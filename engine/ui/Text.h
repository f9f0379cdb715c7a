#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
// Middle centres the lines in the rectangle; Top starts the first line at its top, so labels of one line and of
// two share the first line's baseline.
enum class TextVerticalAlignment { Middle, Top };

// A user interface text label: the string it shows and how. The renderer draws it in its element's
// rectangle, centred vertically unless told otherwise. Labels let touches through unless `raycastTarget` is set.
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
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;

    GraphicKind Kind() const override { return GraphicKind::Text; }

private:
    std::string text;
};

}  // namespace engine
