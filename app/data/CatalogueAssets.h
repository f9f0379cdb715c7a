#pragma once

#include "app/AssetLibrary.h"
#include "app/data/DesignerFiles.h"
#include "game/catalogue/SlimesData.h"

namespace squish {

// Turns the designer files into the game's assets: materials with their textures, icons and sounds loaded.
class CatalogueAssets {
public:
    static engine::MaterialRef Material(const MaterialFile& file, AssetLibrary& assets);
    static SlimeDataRef Entry(const SlimeEntryFile& file, AssetLibrary& assets);
    static SlimesData Catalogue(const CatalogueFile& file, AssetLibrary& assets);
};

}  // namespace squish
