#pragma once

#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The user interface parts of a carousel cell, set by the designers on the cell template.
struct StoreItemViewData {
    engine::Image* icon = nullptr;
    // The press target of the whole cell.
    engine::Button* selectionButton = nullptr;
    // Extra extent added to the cell's own rectangle when it is placed: x across, y up.
    engine::Vector2 size;
    // May be empty: the cell then shows no name.
    engine::Text* title = nullptr;
    // Shown only while the cell is the selected one; may be empty.
    engine::Image* selectionMark = nullptr;
};
