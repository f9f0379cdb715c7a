/*
 * Keeps one GL texture per image, keyed by the image's address, plus two built-in ones made at
 * construction. Get uploads on a miss, and Sweep drops entries whose image has gone. Entries hold
 * weak references, so the cache doesn't keep images alive. GL calls run in the constructor and
 * destructor too, so the context must outlast the cache.
 */
#include "engine/backend/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/backend/Gl.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

constexpr int SpotSize = 64;

// Leaves the new texture bound to the active unit. Rows are width * 4 bytes, so an alignment of 4
// never implies padding.
GLuint Upload(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Icons and sprites are often drawn well below their size; mipmaps keep them from shimmering.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// The colour stays white throughout and only alpha fades, so a tint keeps its hue to the edge.
// Halfway out alpha is 1 - 0.25 = 0.75, stored as 191; the corners lie beyond distance 1 and are
// clamped to 0.
std::vector<std::uint8_t> SpotPixels() {
    std::vector<std::uint8_t> rgba(SpotSize * SpotSize * 4, 255);
    const float half = SpotSize * 0.5f;
    for (int y = 0; y < SpotSize; ++y) {
        for (int x = 0; x < SpotSize; ++x) {
            const float distance = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            const float alpha = std::clamp(1.0f - distance * distance, 0.0f, 1.0f);
            rgba[(y * SpotSize + x) * 4 + 3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
    return rgba;
}

}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t opaqueWhite[4] = {255, 255, 255, 255};
    white = Upload(1, 1, opaqueWhite, false);
    spot = Upload(SpotSize, SpotSize, SpotPixels().data(), true);
}

TextureCache::~TextureCache() {
    // An entry for an unusable image has id 0, which glDeleteTextures ignores.
    for (const auto& [key, entry] : entries) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &spot);
}

// The image must not be null. A matching address isn't enough for a hit: the weak reference must
// still lead to this very image, or the stale texture is deleted and replaced.
unsigned TextureCache::Get(const TextureRef& image) {
    auto found = entries.find(image.get());
    // An address can come back for a new image once the old one is gone.
    if (found != entries.end() && found->second.image.lock() == image)
        return found->second.id ? found->second.id : white;
    if (found != entries.end()) {
        glDeleteTextures(1, &found->second.id);
        entries.erase(found);
    }
    Entry entry{image, 0};
    // Negative sizes become 0 before the conversion, which would wrap them to huge values. A 2 x 3
    // image needs 24 bytes.
    const auto expected = static_cast<std::size_t>(std::max(image->Width(), 0)) *
                          static_cast<std::size_t>(std::max(image->Height(), 0)) * 4;
    if (image->Width() <= 0 || image->Height() <= 0 || image->Pixels().size() != expected) {
        Log::Error("Texture \"" + image->Name() + "\" has " + std::to_string(image->Pixels().size()) +
                   " bytes of pixels for " + std::to_string(image->Width()) + " x " + std::to_string(image->Height()) +
                   "; it is drawn white.");
    } else {
        entry.id = Upload(image->Width(), image->Height(), image->Pixels().data(), true);
    }
    // A failed image is stored as well, with id 0, so later calls return white without logging
    // again.
    entries.emplace(image.get(), entry);
    return entry.id ? entry.id : white;
}

// Without this, a gone image's texture would stay until a new image at the same address was asked
// for, or until the cache was destroyed.
void TextureCache::Sweep() {
    std::erase_if(entries, [](const auto& item) {
        if (!item.second.image.expired()) return false;
        glDeleteTextures(1, &item.second.id);
        return true;
    });
}

}  // namespace engine
