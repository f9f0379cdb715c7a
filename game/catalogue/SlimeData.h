#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/storage/DataAsset.h"
#include "game/catalogue/Slime.h"
#include "game/catalogue/SlimeLook.h"
#include "game/core/LocalizationParams.h"

// A slime's unique identifier: the key of every lookup and the payload of a selection.
struct IdData {
    std::string id;
};

// What a picker cell shows.
struct StoreItemViewVisualData {
    engine::SpriteRef icon;
    LocalizationParams localization;
};

// The slime's looping squish sound, and the grains its finger voices scatter.
struct SoundData {
    engine::AudioClipRef sound;
    std::vector<engine::AudioClipRef> grains;
};

// One catalogue entry, a designer asset shared by reference; only the user slime editor writes one at run time.
class SlimeData : public engine::DataAsset {
public:
    Slime slime;
    IdData idData;
    StoreItemViewVisualData storeItemViewData;
    SoundData soundData;
    // A user slime's own look, which its material draws; none keeps the designer's material.
    std::optional<SlimeLook> look;
    // Made in the editor (this run, or kept from an earlier one) rather than by the designers.
    bool madeByUser = false;
    // A user slime the user changed (a slider moved, a look picked, a code pasted): only these are kept.
    bool changedByUser = false;
};

using SlimeDataRef = std::shared_ptr<SlimeData>;
