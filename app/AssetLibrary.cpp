/*
 * Looks each asset up by the relative path exactly as written and, on a miss, loads it and stores
 * the outcome. A null is stored too, so a path that failed is neither tried nor logged again. A
 * sprite is made from the texture of the same path, so both lookups share one loaded image.
 */
#include "app/AssetLibrary.h"

#include "engine/scene/Log.h"
#include "engine/storage/AssetsFolder.h"
#include "engine/storage/ImageFile.h"

namespace squish {

AssetLibrary::AssetLibrary(std::filesystem::path root) : root(std::move(root)) {}

bool AssetLibrary::Contained(const std::string& relativePath) const {
    if (engine::AssetsFolder::StaysInside(relativePath)) return true;
    engine::Log::Error("Can't read asset '" + (root / relativePath).string() +
                       "': not a path inside the assets folder");
    return false;
}

engine::TextureRef AssetLibrary::Texture(const std::string& relativePath) {
    if (relativePath.empty()) return nullptr;
    const auto found = textures.find(relativePath);
    if (found != textures.end()) return found->second;
    // The check comes before the path is joined to the root, since a path with ".." could
    // otherwise read a file elsewhere on the disk.
    if (!Contained(relativePath)) return textures[relativePath] = nullptr;
    std::string error;
    engine::TextureRef texture = engine::ImageFile::Load(root / relativePath, relativePath, error);
    if (!texture) engine::Log::Error(error);
    return textures[relativePath] = texture;
}

engine::SpriteRef AssetLibrary::Sprite(const std::string& relativePath) {
    const auto found = sprites.find(relativePath);
    if (found != sprites.end()) return found->second;
    // Nothing is logged here: Texture has already reported a failed load, and an empty path gives
    // null without a message.
    engine::TextureRef texture = Texture(relativePath);
    engine::SpriteRef sprite =
        texture ? std::make_shared<const engine::Sprite>(engine::Sprite{relativePath, texture, {}}) : nullptr;
    return sprites[relativePath] = sprite;
}

engine::AudioClipRef AssetLibrary::Clip(const std::string& relativePath) {
    if (relativePath.empty()) return nullptr;
    const auto found = clips.find(relativePath);
    if (found != clips.end()) return found->second;
    if (!Contained(relativePath)) return clips[relativePath] = nullptr;
    std::string error;
    engine::AudioClipRef clip = engine::AudioClip::LoadWav((root / relativePath).string(), error);
    if (!clip) engine::Log::Error(error);
    return clips[relativePath] = clip;
}

}  // namespace squish
