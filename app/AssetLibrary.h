#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace squish {

// The assets folder's textures, sprites and sounds, each loaded once and shared. A file that is missing or
// broken, or whose path leads outside the folder, is reported once in the log and yields no asset; what uses it
// then shows or plays nothing.
class AssetLibrary {
public:
    explicit AssetLibrary(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }
    engine::TextureRef Texture(const std::string& relativePath);
    engine::SpriteRef Sprite(const std::string& relativePath);
    engine::AudioClipRef Clip(const std::string& relativePath);

private:
    // Whether the path stays inside the folder, as the assets folder promises; a path that doesn't is logged.
    bool Contained(const std::string& relativePath) const;

    std::filesystem::path root;
    std::map<std::string, engine::TextureRef> textures;
    std::map<std::string, engine::SpriteRef> sprites;
    std::map<std::string, engine::AudioClipRef> clips;
};

}  // namespace squish
