/*
 * Tints a dot's icon by its state; without an icon nothing happens.
 */
#include "game/store/PagePosition.h"

void PagePosition::SetSelected(bool isSelected) {
    if (iconImage) iconImage->color = isSelected ? selectedColor : deselectedColor;
}
