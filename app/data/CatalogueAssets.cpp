/*
 * Builds the catalogue from the designer files, top down: the catalogue loops over its slimes, an
 * entry builds its own material, and pictures and sounds are asked of the one AssetLibrary handed
 * down the calls. Entries keep the file's order. Materials and entries are shared objects, so a
 * pointer to an entry holds while the catalogue keeps it.
 */
#include "app/data/CatalogueAssets.h"

namespace squish {
namespace {

engine::Color ToColor(const ColorFile& c) { return {c[0], c[1], c[2], c[3]}; }

}  // namespace

engine::MaterialRef CatalogueAssets::Material(const MaterialFile& file, AssetLibrary& assets) {
    auto material = std::make_shared<engine::Material>();
    material->name = file.name;
    material->baseColor = ToColor(file.baseColor);
    material->glossiness = file.glossiness;
    material->specularColor = ToColor(file.specularColor);
    material->rimColor = ToColor(file.rimColor);
    material->rimPower = file.rimPower;
    material->texture = assets.Texture(file.texture);
    return material;
}

SlimeDataRef CatalogueAssets::Entry(const SlimeEntryFile& file, AssetLibrary& assets) {
    auto entry = std::make_shared<SlimeData>();
    entry->name = file.id;
    entry->slime = file.slime;
    // Set after the copy above, which would otherwise overwrite the built material with the file
    // record's own.
    entry->slime.material = Material(file.material, assets);
    entry->idData.id = file.id;
    entry->storeItemViewData.icon = assets.Sprite(file.icon);
    entry->storeItemViewData.localization.key = file.localizationKey;
    entry->soundData.sound = assets.Clip(file.sound);
    // A clip that comes back null is left out, so the list can be shorter than the file's.
    for (const std::string& grain : file.grains)
        if (engine::AudioClipRef clip = assets.Clip(grain)) entry->soundData.grains.push_back(std::move(clip));
    return entry;
}

SlimesData CatalogueAssets::Catalogue(const CatalogueFile& file, AssetLibrary& assets) {
    SlimesData catalogue;
    catalogue.name = "Slimes";
    for (const SlimeEntryFile& slime : file.slimes) catalogue.slimes.push_back(Entry(slime, assets));
    return catalogue;
}

}  // namespace squish
