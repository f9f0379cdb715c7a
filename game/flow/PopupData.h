#pragma once

#include "game/core/PopupTitle.h"

class Popup;

// A registry entry of the popup stack: which popup, and the panel that shows it.
struct PopupData {
    PopupTitle popupTitle = PopupTitle{};
    Popup* popup = nullptr;

    bool operator==(const PopupData&) const = default;
};
