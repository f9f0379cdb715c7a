/*
 * Sets text from a glyph atlas made ahead of time. Load reads the metadata, has Fault check it,
 * loads the image, compares its size with the stated one, and only then fills the lookup tables
 * and uploads the texture. Find, Metrics and Kerning later work from those tables without checking
 * them again, so they depend on what Fault has established. Pixels come from a baked size, while
 * advances, kerning and metrics are computed from font units for the size asked for. Loading and
 * destroying an atlas both need a current GL context.
 */
#include "engine/backend/BakedFontAtlas.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "engine/backend/Gl.h"
#include "engine/storage/ImageFile.h"
#include "engine/storage/JsonReader.h"

namespace engine {
namespace {

// The metadata file as the font baker writes it. Rows are arrays to keep the file small.
struct BakedSize {
    int pixelSize = 0;
    // code point, atlas x, atlas y, width, height, left, top
    std::vector<std::array<std::int64_t, 7>> glyphs;
    SQUISH_FIELDS(pixelSize, glyphs)
};

struct BakedFile {
    std::string image;
    int imageWidth = 0;
    int imageHeight = 0;
    int unitsPerEm = 0;
    std::int64_t ascender = 0;
    std::int64_t descender = 0;
    std::int64_t lineHeight = 0;
    // code point, glyph index, advance in font units
    std::vector<std::array<std::int64_t, 3>> glyphs;
    // left glyph index, right glyph index, font units
    std::vector<std::array<std::int64_t, 3>> kerning;
    std::vector<BakedSize> sizes;
    SQUISH_FIELDS(image, imageWidth, imageHeight, unitsPerEm, ascender, descender, lineHeight, glyphs, kerning, sizes)
};

// The font's missing-glyph box is baked under U+0000, which no font maps to a glyph of its own.
constexpr char32_t MissingGlyph = 0;
// Far beyond any font's design units, and small enough that scaling them never overflows.
constexpr std::int64_t MaxUnits = 1 << 20;

// Packs two values into one map key; low has to fit in 32 bits or it would spill into high. Key(2,
// 0x41) is 0x200000041.
std::uint64_t Key(std::uint64_t high, std::uint64_t low) { return high << 32 | low; }

// The rasterizer's own fixed-point arithmetic (16.16 scales, 26.6 pixels), so that baked layout rounds where
// it rounds.
std::int64_t Magnitude(std::int64_t value) { return value < 0 ? -value : value; }

// Multiplies by a 16.16 factor and rounds halves away from zero. Working on magnitudes keeps both
// signs symmetric, where shifting a negative product would round it downwards: -3 times 0x8000
// (one half) gives -2, just as 3 gives 2.
std::int64_t MulFix(std::int64_t a, std::int64_t b) {
    const std::int64_t product = (Magnitude(a) * Magnitude(b) + 0x8000) >> 16;
    return (a < 0) != (b < 0) ? -product : product;
}

// Computes a * b / c with the same rounding as MulFix; c has to be positive. For 10 * 24 / 25 it
// is (240 + 12) / 25 = 10.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::int64_t quotient = (Magnitude(a) * Magnitude(b) + c / 2) / c;
    return (a < 0) != (b < 0) ? -quotient : quotient;
}

// Font units to 26.6 pixels at a pixel size.
std::int64_t ScaleOf(int pixelSize, int unitsPerEm) {
    // The result is a 16.16 factor, rounded to nearest. For 16 pixels and 2048 units per em it is
    // 0x8000, so an advance of 1000 units becomes 500, or 7.8 pixels in 64ths. Widening before the
    // multiplication keeps large sizes from overflowing int.
    return ((static_cast<std::int64_t>(pixelSize) * 64 << 16) + unitsPerEm / 2) / unitsPerEm;
}

// A pixel is 64 units, so clearing the low six bits rounds down, for negative values too; adding
// 32 or 63 first turns that into rounding to nearest or up. From -70, rounding and ceiling give
// -64 and flooring gives -128.
std::int64_t RoundToPixel(std::int64_t value) { return (value + 32) & ~std::int64_t{63}; }
std::int64_t CeilToPixel(std::int64_t value) { return (value + 63) & ~std::int64_t{63}; }
std::int64_t FloorToPixel(std::int64_t value) { return value & ~std::int64_t{63}; }
float Pixels(std::int64_t value) { return static_cast<float>(value) / 64.0f; }

std::string CodeName(std::int64_t code) {
    std::ostringstream name;
    name << "U+" << std::hex << std::uppercase << code;
    return name.str();
}

bool InUnits(std::int64_t value) { return value >= -MaxUnits && value <= MaxUnits; }

// What is wrong with the file's contents, with the path to it; empty when they can be used.
std::string Fault(const BakedFile& file) {
    // A name with a folder in it differs from its own filename part and is refused, as sub/a.png
    // is, whose filename is a.png. The name .. equals its filename part, so it needs a test of its
    // own.
    if (file.image.empty() || std::filesystem::path(file.image).filename() != file.image || file.image == "..")
        return "image: expected a file name beside the metadata";
    if (file.imageWidth < 1 || file.imageWidth > ImageFile::MaxSide || file.imageHeight < 1 ||
        file.imageHeight > ImageFile::MaxSide)
        return "imageWidth, imageHeight: expected 1 to " + std::to_string(ImageFile::MaxSide);
    // ScaleOf divides by this value, so zero must not get through.
    if (file.unitsPerEm < 16 || file.unitsPerEm > 16384) return "unitsPerEm: expected 16 to 16384";
    if (!InUnits(file.ascender) || !InUnits(file.descender) || !InUnits(file.lineHeight))
        return "ascender, descender, lineHeight: out of range";
    std::vector<std::int64_t> codes;
    for (std::size_t i = 0; i < file.glyphs.size(); ++i) {
        const auto& [code, index, advance] = file.glyphs[i];
        if (code < 0 || code > 0x10FFFF || index < 0 || index > 0xFFFF || advance < 0 || advance > MaxUnits)
            return "glyphs[" + std::to_string(i) + "]: out of range";
        codes.push_back(code);
    }
    // Sorting brings repeated code points together for adjacent_find, and the binary searches here
    // and in the loop over sizes need the order too.
    std::sort(codes.begin(), codes.end());
    if (std::adjacent_find(codes.begin(), codes.end()) != codes.end()) return "glyphs: a code point comes twice";
    // Find falls back to this entry and uses it without checking that it was found.
    if (!std::binary_search(codes.begin(), codes.end(), std::int64_t{MissingGlyph}))
        return "glyphs: lacks the missing-glyph box (U+0000)";
    for (std::size_t i = 0; i < file.kerning.size(); ++i) {
        const auto& [left, right, units] = file.kerning[i];
        if (left < 0 || left > 0xFFFF || right < 0 || right > 0xFFFF || !InUnits(units))
            return "kerning[" + std::to_string(i) + "]: out of range";
    }
    if (file.sizes.empty()) return "sizes: expected at least one";
    for (std::size_t s = 0; s < file.sizes.size(); ++s) {
        const BakedSize& size = file.sizes[s];
        const std::string path = "sizes[" + std::to_string(s) + "]";
        // SizeFor does a binary search over the sizes, so they have to rise strictly; the first
        // has no predecessor to compare with.
        if (size.pixelSize < 1 || size.pixelSize > GlyphSource::MaxPixelSize ||
            (s > 0 && size.pixelSize <= file.sizes[s - 1].pixelSize))
            return path + ".pixelSize: expected ascending sizes of 1 to " + std::to_string(GlyphSource::MaxPixelSize);
        std::vector<std::int64_t> sizeCodes;
        for (std::size_t g = 0; g < size.glyphs.size(); ++g) {
            const auto& [code, x, y, w, h, left, top] = size.glyphs[g];
            const std::string at = path + ".glyphs[" + std::to_string(g) + "]";
            if (!std::binary_search(codes.begin(), codes.end(), code))
                return at + ": " + CodeName(code) + " is not among glyphs";
            sizeCodes.push_back(code);
            if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > file.imageWidth || y + h > file.imageHeight)
                return at + ": runs outside the " + std::to_string(file.imageWidth) + " x " +
                       std::to_string(file.imageHeight) + " image";
            if (!InUnits(left) || !InUnits(top)) return at + ": out of range";
        }
        // Every glyph at every size, so that any code point finds its pixels at whichever size it is drawn from.
        std::sort(sizeCodes.begin(), sizeCodes.end());
        // The list of codes has no repeats, so equality rules out both a missing and a doubled
        // glyph. The at() lookup in Find relies on this.
        if (sizeCodes != codes) return path + ".glyphs: expected each code point of glyphs once";
    }
    return {};
}

std::string ReadText(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail bit on text and not on in, so it comes back as empty text
    // without an error and is left for the JSON reader to judge.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) error = "glyph atlas " + file.string() + " can't be read";
    return text.str();
}

// A single-channel texture of the image's coverage: its red channel, which its other channels repeat.
unsigned UploadCoverage(const Texture& image) {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(image.Width()) * image.Height());
    // The image has four bytes to a pixel, so every fourth byte is a red value.
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = image.Pixels()[i * 4];
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The rows are packed without padding, while GL expects each to start on a multiple of four
    // bytes by default: a row 5 pixels wide would be read as 8 bytes, and the glyphs would come
    // out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.Width(), image.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    // GL's default minifying filter reads mipmaps, and this texture has none, so it would count as
    // incomplete. Linear filtering also suits glyphs drawn at a scale other than 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

std::unique_ptr<BakedFontAtlas> BakedFontAtlas::Load(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path metadata = folder / MetadataFile;
    const std::string text = ReadText(metadata, error);
    // Empty text is no sign of failure, so the error string decides; the caller has to pass it in
    // empty.
    if (!error.empty()) return nullptr;
    BakedFile file;
    if (const JsonResult read = ReadJson(text, file, {.requireEveryField = true}); !read.Ok()) {
        error = "glyph atlas " + metadata.string() + ": " + read.error;
        return nullptr;
    }
    if (const std::string fault = Fault(file); !fault.empty()) {
        error = "glyph atlas " + metadata.string() + ": " + fault;
        return nullptr;
    }
    const TextureRef image = ImageFile::Load(folder / file.image, file.image, error);
    if (!image) return nullptr;
    // Fault checked the glyph rectangles against the size stated in the metadata, which only means
    // something if the image really has that size.
    if (image->Width() != file.imageWidth || image->Height() != file.imageHeight) {
        error = "glyph atlas " + (folder / file.image).string() + ": is " + std::to_string(image->Width()) + " x " +
                std::to_string(image->Height()) + ", where " + metadata.string() + " says " +
                std::to_string(file.imageWidth) + " x " + std::to_string(file.imageHeight);
        return nullptr;
    }

    // The constructor is private, so make_unique can't reach it.
    std::unique_ptr<BakedFontAtlas> atlas(new BakedFontAtlas());
    atlas->unitsPerEm = file.unitsPerEm;
    atlas->ascender = file.ascender;
    atlas->descender = file.descender;
    atlas->lineHeight = file.lineHeight;
    for (const auto& [code, index, advance] : file.glyphs)
        atlas->characters[static_cast<char32_t>(code)] = {static_cast<unsigned>(index), advance};
    // Fault lets a repeated pair through; the last one listed wins here.
    for (const auto& [left, right, units] : file.kerning)
        atlas->kerning[Key(static_cast<std::uint64_t>(left), static_cast<std::uint64_t>(right))] = units;
    // Sizes are added in file order, so s is also the size's index in the atlas, which is what
    // SizeFor returns and what the baked keys hold.
    for (std::size_t s = 0; s < file.sizes.size(); ++s) {
        atlas->sizes.push_back(file.sizes[s].pixelSize);
        for (const auto& [code, x, y, w, h, left, top] : file.sizes[s].glyphs) {
            // Only the place in the image and the offsets are known here; Find fills in scale,
            // advance and index on its own copy, as they depend on the size asked for or on the
            // character.
            Glyph& glyph = atlas->baked[Key(s, static_cast<std::uint64_t>(code))];
            glyph.atlasX = static_cast<int>(x);
            glyph.atlasY = static_cast<int>(y);
            glyph.width = static_cast<int>(w);
            glyph.height = static_cast<int>(h);
            glyph.left = static_cast<int>(left);
            glyph.top = static_cast<int>(top);
        }
    }

    atlas->width = file.imageWidth;
    atlas->height = file.imageHeight;
    // The upload comes after every check that can return null, so a refused atlas leaves no
    // texture behind.
    atlas->texture = UploadCoverage(*image);
    return atlas;
}

BakedFontAtlas::~BakedFontAtlas() { glDeleteTextures(1, &texture); }

std::size_t BakedFontAtlas::SizeFor(int pixelSize) const {
    // Finds the first baked size that is not smaller. With 16, 32 and 64 baked, 20 and 32 both
    // give index 1, and 100 runs off the end and gives index 2.
    const auto larger = std::lower_bound(sizes.begin(), sizes.end(), pixelSize);
    return larger == sizes.end() ? sizes.size() - 1 : static_cast<std::size_t>(larger - sizes.begin());
}

const Glyph& BakedFontAtlas::Find(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    // The key is made from the clamped size and the code point as asked for, before any fallback.
    // A character the atlas lacks thus gets an entry of its own, and the next request for it
    // returns at once. References into an unordered_map survive later insertions.
    const auto [entry, added] = glyphs.try_emplace(Key(static_cast<std::uint64_t>(pixelSize), codePoint));
    Glyph& glyph = entry->second;
    if (!added) return glyph;
    auto character = characters.find(codePoint);
    if (character == characters.end()) {
        codePoint = MissingGlyph;
        character = characters.find(MissingGlyph);
    }
    const std::size_t size = SizeFor(pixelSize);
    glyph = baked.at(Key(size, codePoint));
    // A 20-pixel glyph taken from the 32-pixel bake gets a scale of 0.625.
    glyph.scale = static_cast<float>(pixelSize) / static_cast<float>(sizes[size]);
    // The advance is worked out from font units and not from the baked pixels, and ends on a whole
    // pixel: 1000 units at 16 pixels and 2048 units per em give 500 / 64, which rounds to 8.
    glyph.advance = Pixels(RoundToPixel(MulFix(character->second.advance, ScaleOf(pixelSize, unitsPerEm))));
    glyph.index = character->second.index;
    return glyph;
}

FontMetrics BakedFontAtlas::Metrics(int pixelSize) {
    const std::int64_t scale = ScaleOf(std::clamp(pixelSize, 1, MaxPixelSize), unitsPerEm);
    // The ascender rounds up and the descender, negative below the baseline, rounds down, so the
    // rounded extent never cuts into the real one. At 16 pixels and 2048 units per em, 1900 and
    // -500 units become 15 and -4 pixels.
    return {Pixels(CeilToPixel(MulFix(ascender, scale))), Pixels(FloorToPixel(MulFix(descender, scale))),
            Pixels(RoundToPixel(MulFix(lineHeight, scale)))};
}

float BakedFontAtlas::Kerning(const Glyph& left, const Glyph& right, int pixelSize) {
    // Pairs are looked up by glyph index, not by code point, so characters sharing a glyph share
    // its kerning.
    const auto pair = kerning.find(Key(left.index, right.index));
    if (pair == kerning.end()) return 0.0f;
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    std::int64_t value = MulFix(pair->second, ScaleOf(pixelSize, unitsPerEm));
    // The rasterizer narrows kerning at small sizes, where a whole pixel of it would spoil the hinted shapes.
    if (pixelSize < 25) value = MulDiv(value, pixelSize, 25);
    // At 16 pixels and 2048 units per em, a pair of -100 units scales to -50, is narrowed to -32
    // and rounds to 0; without the narrowing it would have rounded to a whole pixel.
    return Pixels(RoundToPixel(value));
}

}  // namespace engine
