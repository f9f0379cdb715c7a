#pragma once

#include <string>

#include "game/catalogue/SlimeData.h"

// Makes new, empty catalogue entries at run time, for slimes the user creates.
class SkinsDataProducer {
public:
    // Every field at its zero value; the title is not kept.
    static SlimeDataRef CreateSlimeData(const std::string& slimeTitle);
};
