/*
 * Finds a usable font file and turns its characters into glyphs in a GL texture. Find looks a
 * glyph up by size and code point; a new one is rasterized into the shared scratch buffer, given a
 * spot by Place and copied there by Upload, so no other glyph may be rasterized between those
 * steps. The filling counter marks which round of the texture a glyph was placed in, so Clear
 * outdates them all by raising it. The GL context must be current for construction, Find, Clear
 * and destruction.
 */
#include "engine/backend/sdl/FontAtlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/backend/Gl.h"
#include "engine/scene/EngineError.h"

namespace engine {
namespace {

// Keeps neighbouring glyphs from bleeding into each other when sampled.
constexpr int Padding = 1;

// What fontconfig is asked for: the face the layout was drawn with, and otherwise whatever scalable sans-serif
// face the system would substitute for it.
constexpr const char* PreferredFont = "DejaVu Sans:style=Book:scalable=true";

const std::filesystem::path SystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",          "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

// Asks for the closest match, so a system without the preferred face still yields another one. The
// configuration is loaded for this one query and destroyed with it.
std::optional<std::filesystem::path> MatchWithFontconfig() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<std::filesystem::path> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(PreferredFont));
    if (pattern) {
        // Both substitutions must come before the match: they apply the system's rules and fill in
        // the properties the pattern leaves open.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to the match, so it is copied into a path before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = std::filesystem::path(reinterpret_cast<const char*>(file));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    std::error_code error;
    // An entry whose file is gone counts as no match, which lets FindSystemFont go on to the fixed
    // paths.
    if (found && !std::filesystem::is_regular_file(*found, error)) return std::nullopt;
    return found;
}

// FreeType measures in 64ths of a pixel: 96 becomes 1.5.
float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

void ZeroTexture(unsigned texture) {
    // Real zeros are uploaded because GL leaves a texture's contents undefined when it is given no
    // data.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(FontAtlas::Size) * FontAtlas::Size, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::Size, FontAtlas::Size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
}

}  // namespace

FontAtlas::FontAtlas(const std::filesystem::path& fontFile) {
    if (FT_Init_FreeType(&library) != 0) throw EngineError("FreeType can't start.");
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
        // The destructor doesn't run when the constructor throws, so the library is released here.
        FT_Done_FreeType(library);
        throw EngineError("The font file " + fontFile.string() + " can't be read as a font.");
    }
    hasKerning = FT_HAS_KERNING(face);
    glGenTextures(1, &texture);
    ZeroTexture(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture);
    // The face goes first, because closing the library would destroy it too.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

std::optional<std::filesystem::path> FontAtlas::FindSystemFont() {
    if (auto matched = MatchWithFontconfig()) return matched;
    std::error_code error;
    for (const auto& candidate : SystemFonts)
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    return std::nullopt;
}

std::string FontAtlas::SearchedPlaces() {
    std::string places = std::string("fontconfig's match for \"") + PreferredFont + "\"";
    for (const auto& candidate : SystemFonts) places += ", " + candidate.string();
    return places;
}

// The size is state of the face, shared by rendering, metrics and kerning, so each sets it before
// reading. Callers clamp to at least 1, so the initial 0 never passes for a size already set. A
// failure leaves the remembered size as it was.
bool FontAtlas::SetSize(int pixelSize) {
    if (pixelSize == currentSize) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize = pixelSize;
    return true;
}

FontMetrics FontAtlas::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    if (const auto found = metrics.find(pixelSize); found != metrics.end()) return found->second;
    // A failure isn't stored, so the next call tries again.
    if (!SetSize(pixelSize)) return {};
    const FT_Size_Metrics& size = face->size->metrics;
    const FontMetrics result{FromFixed(size.ascender), FromFixed(size.descender), FromFixed(size.height)};
    metrics.emplace(pixelSize, result);
    return result;
}

const Glyph& FontAtlas::Find(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    // The size fills the upper 32 bits and the code point the lower: size 16 with 'A' (0x41) gives
    // 0x1000000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
    // Entries are never erased and the map keeps references valid as it grows, so a returned glyph
    // stays good while others are added.
    const auto [entry, added] = glyphs.try_emplace(key);
    Glyph& glyph = entry->second;
    if (added) {
        Rasterize(codePoint, pixelSize, glyph);
        if (Place(glyph)) Upload(glyph);
    } else if (!InTexture(glyph) && Place(glyph)) {
        // Cleared out of the texture since it was last drawn: its place is known, its pixels are rendered again.
        Rasterize(codePoint, pixelSize, glyph);
        Upload(glyph);
    }
    return glyph;
}

bool FontAtlas::InTexture(const Glyph& glyph) const {
    // A glyph without pixels, such as a space, needs no room and always counts as present;
    // otherwise a caller would clear the texture for nothing.
    return glyph.width <= 0 || glyph.height <= 0 || glyph.filling == filling;
}

void FontAtlas::Rasterize(char32_t codePoint, int pixelSize, Glyph& glyph) {
    // A code point the font lacks shows as the font's missing-glyph box; one it can't render at all (a damaged
    // file) as a box of our own, so the text keeps its length and the fault shows.
    if (!SetSize(pixelSize) || FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0) {
        RasterizeReplacement(pixelSize, glyph);
        return;
    }
    // The slot is reused by the next load, so measurements and pixels are copied out now.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = FromFixed(slot->advance.x);
    glyph.index = slot->glyph_index;
    scratch.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int row = 0; row < glyph.height; ++row) {
        // Source rows lie pitch bytes apart, which need not equal the width; scratch holds them
        // without gaps.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width, scratch.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
}

float FontAtlas::Kerning(const Glyph& left, const Glyph& right, int pixelSize) {
    if (!hasKerning || !SetSize(std::clamp(pixelSize, 1, MaxPixelSize))) return 0.0f;
    FT_Vector kerning{};
    if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_DEFAULT, &kerning) != 0) return 0.0f;
    return FromFixed(kerning.x);
}

// Draws a hollow box without using the font. At size 32 it is 16 wide and 22 high with a stroke of
// 2, and a margin of 3 on both sides makes the advance 22.
void FontAtlas::RasterizeReplacement(int pixelSize, Glyph& glyph) {
    glyph.width = std::max(3, pixelSize / 2);
    glyph.height = std::max(3, pixelSize * 7 / 10);
    glyph.left = std::max(1, pixelSize / 10);
    glyph.top = glyph.height;
    glyph.advance = static_cast<float>(glyph.width + 2 * glyph.left);
    glyph.index = 0;
    const int stroke = std::max(1, pixelSize / 16);
    scratch.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const bool edge = x < stroke || y < stroke || x >= glyph.width - stroke || y >= glyph.height - stroke;
            if (edge) scratch[static_cast<std::size_t>(y) * glyph.width + x] = 255;
        }
    }
}

bool FontAtlas::Place(Glyph& glyph) {
    const int width = glyph.width + 2 * Padding;
    const int height = glyph.height + 2 * Padding;
    // Padding counts towards the space taken: a 10 by 12 glyph needs 12 by 14.
    if (glyph.width <= 0 || glyph.height <= 0 || width > Size || height > Size) return false;
    // The rest of a row too narrow for this glyph is given up. At shelfX 1010 a width of 20 would
    // reach 1030, past 1024, so a new row starts below the tallest glyph.
    if (shelfX + width > Size) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + height > Size) return false;
    glyph.atlasX = shelfX + Padding;
    glyph.atlasY = shelfY + Padding;
    glyph.filling = filling;
    shelfX += width;
    shelfHeight = std::max(shelfHeight, height);
    return true;
}

void FontAtlas::Upload(const Glyph& glyph) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Scratch rows are packed; with GL's default alignment of 4, a glyph 5 wide would be read as
    // if its rows were 8 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.atlasX, glyph.atlasY, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE,
                    scratch.data());
}

void FontAtlas::Clear() {
    ++filling;
    shelfX = shelfY = shelfHeight = 0;
    // Upload writes only a glyph's own pixels, so old ones left in the texture would show through
    // in the padding of new glyphs.
    ZeroTexture(texture);
}

}  // namespace engine
