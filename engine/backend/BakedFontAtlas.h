#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/GlyphSource.h"

namespace engine {

// Glyphs from an atlas baked ahead of time by the font baker (tools/fontbake), for builds without a font
// rasterizer: one single-channel image holding every character the toy shows at a few pixel sizes, and a
// metadata file with where each glyph sits, the font's advances, kerning pairs and metrics in font units.
// Advances, kerning and metrics are scaled and rounded to pixels the way the rasterizer itself rounds them, so
// text is set exactly as the rasterizing atlas sets it, at any size. A size between the baked ones is drawn
// from the next larger baked size, scaled down; past the largest, from the largest scaled up.
class BakedFontAtlas : public GlyphSource {
public:
    static constexpr const char* MetadataFile = "GlyphAtlas.json";

    // Reads DIR/GlyphAtlas.json and the image it names; null with `error` naming the file and what is wrong.
    static std::unique_ptr<BakedFontAtlas> Load(const std::filesystem::path& folder, std::string& error);
    ~BakedFontAtlas() override;
    BakedFontAtlas(const BakedFontAtlas&) = delete;
    BakedFontAtlas& operator=(const BakedFontAtlas&) = delete;

    // A code point the atlas lacks shows as the font's missing-glyph box, as the rasterizer draws it.
    const Glyph& Find(char32_t codePoint, int pixelSize) override;
    bool InTexture(const Glyph&) const override { return true; }
    FontMetrics Metrics(int pixelSize) override;
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize) override;
    void Clear() override {}
    unsigned Texture() const override { return texture; }
    int TextureWidth() const override { return width; }
    int TextureHeight() const override { return height; }

    // The pixel sizes the glyphs were rendered at, ascending.
    const std::vector<int>& BakedSizes() const { return sizes; }

private:
    struct Character {
        unsigned index = 0;
        std::int64_t advance = 0;
    };
    BakedFontAtlas() = default;
    // The baked size a pixel size is drawn from, as an index into `sizes`.
    std::size_t SizeFor(int pixelSize) const;

    int unitsPerEm = 0;
    std::int64_t ascender = 0;
    std::int64_t descender = 0;
    std::int64_t lineHeight = 0;
    std::vector<int> sizes;
    std::unordered_map<char32_t, Character> characters;
    // Each glyph as baked, its place in the texture and on the baseline; keyed by the index into `sizes` above
    // the code point.
    std::unordered_map<std::uint64_t, Glyph> baked;
    // Keyed by the left glyph's index above the right one's, in font units.
    std::unordered_map<std::uint64_t, std::int64_t> kerning;
    // What Find handed out, keyed by pixel size above the code point; stays put, as callers keep pointers.
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    unsigned texture = 0;
    int width = 0;
    int height = 0;
};

}  // namespace engine
