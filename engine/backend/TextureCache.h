#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

// The GL textures of the engine's images, uploaded on first use (images never change once made) and deleted
// once the image is gone. Also owns the plain white texture that untextured quads sample.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The image's texture; the white one, with an error logged once, for an image whose pixels don't match its
    // size.
    unsigned Get(const TextureRef& image);
    unsigned White() const { return white; }
    // A round spot fading out to its edge, for particles.
    unsigned Spot() const { return spot; }

    // Deletes the textures of images that no longer exist.
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<const Texture> image;
        unsigned id = 0;
    };

    std::unordered_map<const Texture*, Entry> entries;
    unsigned white = 0;
    unsigned spot = 0;
};

}  // namespace engine
