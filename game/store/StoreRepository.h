#pragma once

#include <string>

#include "engine/scene/EnumName.h"

// The slime pickers' door to the preferences. Nothing is kept here: every call reads the store again.
class StoreRepository {
public:
    SQUISH_CLASS_ENUM(StoreRepositoryKey, LastSelectedItemId = 2)

    // The id the carousel selects when it starts, exactly as stored; empty when nothing is stored. It is not
    // checked against the catalogue: the caller decides what an unknown id means.
    static std::string GetLastSelectedItemId();
};
