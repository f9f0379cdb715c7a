#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/GlyphSource.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// A font file's glyphs rendered with FreeType at the pixel sizes asked for, packed into one single-channel
// texture as they are first drawn. When the texture is full the caller draws what it queued, clears the atlas
// and asks again. Clearing empties only the texture: glyphs keep their measurements.
class FontAtlas : public GlyphSource {
public:
    static constexpr int Size = 1024;

    // Throws EngineError naming the file when it can't be read as a font.
    explicit FontAtlas(const std::filesystem::path& fontFile);
    ~FontAtlas() override;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The system's sans-serif font as fontconfig matches it, preferring the one the layout was drawn with
    // (fonts-dejavu-core); without fontconfig's answer, the first of the usual places that holds that font.
    static std::optional<std::filesystem::path> FindSystemFont();
    // Those places, for the error that says none held it.
    static std::string SearchedPlaces();

    // Rendered on first use and placed in the texture when there is room (see InTexture). A code point the font
    // lacks shows as its missing-glyph box; one it can't render at all (a damaged file) as a box of our own.
    const Glyph& Find(char32_t codePoint, int pixelSize) override;
    bool InTexture(const Glyph& glyph) const override;
    FontMetrics Metrics(int pixelSize) override;
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize) override;
    void Clear() override;
    unsigned Texture() const override { return texture; }
    int TextureWidth() const override { return Size; }
    int TextureHeight() const override { return Size; }

private:
    bool SetSize(int pixelSize);
    // Measures the glyph and leaves its coverage in `scratch`.
    void Rasterize(char32_t codePoint, int pixelSize, Glyph& glyph);
    void RasterizeReplacement(int pixelSize, Glyph& glyph);
    bool Place(Glyph& glyph);
    void Upload(const Glyph& glyph);

    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    int currentSize = 0;
    bool hasKerning = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<int, FontMetrics> metrics;
    unsigned texture = 0;
    std::uint32_t filling = 1;
    // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    std::vector<std::uint8_t> scratch;
};

}  // namespace engine
