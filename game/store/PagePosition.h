/*
 * Holds the two colours of a dot and the image they tint; both start white, so the states look
 * alike until set.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

// One page-indicator dot.
class PagePosition : public engine::Component {
public:
    engine::Color selectedColor = engine::Color::White();
    engine::Color deselectedColor = engine::Color::White();
    engine::Image* iconImage = nullptr;

    engine::Image* Image() const { return iconImage; }

    void SetSelected(bool isSelected);
};
