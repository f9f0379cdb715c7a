#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace squish {

// The assets folder's textures, sprites and sounds, each loaded once and shared. A file that is missing or
// broken is reported once in the log and yields no asset; what uses it then shows or plays nothing.
class AssetLibrary {
public:
    explicit AssetLibrary(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }
    engine::TextureRef Texture(const std::string& relativePath);
    engine::SpriteRef Sprite(const std::string& relativePath);
    engine::AudioClipRef Clip(const std::string& relativePath);

private:
    std::filesystem::path root;
    std::map<std::string, engine::TextureRef> textures;
    std::map<std::string, engine::SpriteRef> sprites;
    std::map<std::string, engine::AudioClipRef> clips;
};

}  // namespace squish
