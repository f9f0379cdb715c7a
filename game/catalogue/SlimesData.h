#pragma once

#include <vector>

#include "engine/storage/DataAsset.h"
#include "game/catalogue/SlimeData.h"

// The slime catalogue: its order is the order both pickers show. It only grows, by user-made slimes.
class SlimesData : public engine::DataAsset {
public:
    std::vector<SlimeDataRef> slimes;
};
