#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// One rasterized glyph: where it sits in the atlas (pixels, rows from the top) and how it is placed on a
// baseline (pixels, y up).
struct Glyph {
    int atlasX = 0;
    int atlasY = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0.0f;
    // The font's own number for the glyph, which its kerning pairs are keyed by.
    unsigned index = 0;
    // The filling of the atlas that holds its pixels; a glyph of an earlier filling is no longer in the texture.
    std::uint32_t filling = 0;
};

struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

// A font file's glyphs rendered with FreeType at the pixel sizes asked for, packed into one single-channel
// texture that samples as white with the glyph's coverage as alpha. When the texture is full the caller draws
// what it queued, clears the atlas and asks again. Clearing empties only the texture: a glyph once found keeps
// its address and measurements for the atlas's life, so text being laid out never loses what it looked up.
class FontAtlas {
public:
    static constexpr int Size = 1024;
    static constexpr int MaxPixelSize = 256;

    // Throws EngineError naming the file when it can't be read as a font.
    explicit FontAtlas(const std::filesystem::path& fontFile);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The system's sans-serif font as fontconfig matches it, preferring the one the layout was drawn with
    // (fonts-dejavu-core); without fontconfig's answer, the first of the usual places that holds that font.
    static std::optional<std::filesystem::path> FindSystemFont();
    // Those places, for the error that says none held it.
    static std::string SearchedPlaces();

    // The glyph of a code point at a pixel size (clamped to 1..MaxPixelSize), rendered on first use and placed
    // in the texture when there is room (see InTexture). A glyph the font can't render is drawn as a box.
    const Glyph& Find(char32_t codePoint, int pixelSize);
    // Whether the texture holds the glyph's pixels now (always true for a glyph without any, like a space).
    bool InTexture(const Glyph& glyph) const;
    FontMetrics Metrics(int pixelSize);
    // How much closer (negative) or further apart the font sets this pair than their advances say, in pixels.
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize);
    // Empties the texture for a new filling; glyphs found so far stay valid and are placed again when next found.
    void Clear();
    unsigned Texture() const { return texture; }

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
