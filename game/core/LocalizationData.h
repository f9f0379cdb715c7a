#pragma once

#include <string>
#include <vector>

#include "engine/storage/JsonFields.h"

// The localization file as read, before its items become the lookup table.
struct LocalizationItem {
    std::string key;
    std::string value;
    SQUISH_FIELDS(key, value)
};

struct LocalizationData {
    std::vector<LocalizationItem> items;
    SQUISH_FIELDS(items)
};
