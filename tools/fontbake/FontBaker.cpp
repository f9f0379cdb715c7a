// Bakes the glyph atlas that text is drawn from where no font rasterizer runs (the web build):
//   squish_fontbake --font FONT --out DIR --sizes 12,14,... [--characters TEXT] LOCALIZATION.json...
// renders every character of the localization files, the printable ASCII range and the extra characters at
// each pixel size, packs them into one single-channel image and writes DIR/GlyphAtlas.png beside
// DIR/GlyphAtlas.json: where each glyph sits and how it is placed, and the font's advances, kerning pairs and
// metrics in font units, so that text set from the atlas at any size lands where the rasterizer would put it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

// The image is this wide; its height is what the glyphs need.
constexpr int SheetWidth = 1024;
// Empty pixels around each glyph, so that filtering never blends in a neighbour.
constexpr int Padding = 1;
// The font's missing-glyph box is baked under U+0000, which no font maps to a glyph of its own.
constexpr char32_t MissingGlyph = 0;

// The one error type this tool throws. `main` prints the message and returns `status` as the exit
// code: 2 when option parsing rejects the command line, 1 when text, font, packing or output
// fails.
struct Fault {
    std::string message;
    int status;
};

// The parsed command line. `ParseOptions` returns it only with font, out and sizes filled;
// `characters` and `localizations` may stay empty, and then the printable ASCII range and the
// missing-glyph box are still baked.
struct Options {
    std::filesystem::path font;
    std::filesystem::path out;
    std::vector<int> sizes;
    std::string characters;
    std::vector<std::filesystem::path> localizations;
};

// One character rendered at one pixel size. `Font::Render` fills everything but `x` and `y`, which
// `Pack` sets to the glyph's own top-left pixel in the sheet, inside its padding. `left` and `top`
// are FreeType's bearings, from the pen to the left edge and from the baseline up to the top row.
// `coverage` holds width * height bytes with no gap between rows.
struct Bitmap {
    char32_t code = 0;
    int size = 0;
    int x = 0, y = 0, width = 0, height = 0, left = 0, top = 0;
    std::vector<unsigned char> coverage;
};

// Binary mode keeps the bytes as they are on disk, with no line-end translation.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Fault{path.string() + ": can't be read", 1};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the code points of UTF-8 text; `source` names the text in the fault.
void AddCodePoints(const std::string& text, const std::string& source, std::set<char32_t>& codes) {
    for (std::size_t i = 0; i < text.size();) {
        // Plain char may be signed, and a negative lead byte would break the comparison and shifts
        // below.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length. A stray continuation byte
        // (0x80..0xBF) matches no pattern, gets 0 and is refused, which also keeps the loop from
        // standing still.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) throw Fault{source + ": not UTF-8 text", 1};
        // The mask keeps the payload bits of the lead byte: five for length 2, four for 3, three
        // for 4. For the bytes C3 A9 the length is 2, C3 & 1F gives 3, and 3 << 6 | 29 gives
        // U+00E9.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) throw Fault{source + ": not UTF-8 text", 1};
            code = code << 6 | (next & 0x3f);
        }
        // Control characters such as line breaks and tabs have no glyph to draw, so they are
        // dropped rather than reported later as lacking in the font.
        if (code >= 0x20) codes.insert(code);
        i += length;
    }
}

// Expects an object whose `items` is an array of objects, each with a string `value`; only those
// values add characters, and other keys are ignored. One malformed item fails the whole run, with
// its index in the message.
void AddLocalization(const std::filesystem::path& file, std::set<char32_t>& codes) {
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // turns into a `Fault` that `main` can report.
    const nlohmann::json document = nlohmann::json::parse(ReadFile(file), nullptr, false);
    if (document.is_discarded()) throw Fault{file.string() + ": not a JSON file", 1};
    const auto items = document.find("items");
    if (items == document.end() || !items->is_array()) throw Fault{file.string() + ": items: expected an array", 1};
    for (std::size_t i = 0; i < items->size(); ++i) {
        // `find` gives `end()` for an item that isn't an object as well, so the check below covers
        // both cases.
        const auto value = (*items)[i].find("value");
        if (value == (*items)[i].end() || !value->is_string())
            throw Fault{file.string() + ": items[" + std::to_string(i) + "].value: expected a string", 1};
        AddCodePoints(value->get<std::string>(), file.string(), codes);
    }
}

// Returns the sizes ascending and without duplicates, so "24,12,24" gives 12, 24 and no size is
// rendered twice.
std::vector<int> ParseSizes(const std::string& text) {
    std::vector<int> sizes;
    std::istringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        std::size_t used = 0;
        int size = 0;
        try {
            size = std::stoi(item, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // `used` must reach the end of the item, which refuses "12px" (2 of 4 characters read). An
        // empty item, as in "12,,14", passes that test with 0 == 0 but is caught because `size` is
        // still 0.
        if (used != item.size() || size < 1 || size > 256)
            throw Fault{"--sizes: \"" + item + "\" is no size 1..256", 2};
        sizes.push_back(size);
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    if (sizes.empty()) throw Fault{"--sizes: give at least one pixel size", 2};
    return sizes;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves `i` past it, so the loop doesn't read it
        // again as a localization file. `i` is captured by reference for this; a value that begins
        // with "--" is taken as it stands.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw Fault{arg + ": needs a value", 2};
            return argv[++i];
        };
        if (arg == "--font") {
            options.font = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--sizes") {
            options.sizes = ParseSizes(value());
        } else if (arg == "--characters") {
            options.characters = value();
        } else if (arg.starts_with("--")) {
            throw Fault{arg + ": unknown option", 2};
        } else {
            options.localizations.emplace_back(arg);
        }
    }
    if (options.font.empty() || options.out.empty() || options.sizes.empty())
        throw Fault{
            "usage: squish_fontbake --font FONT --out DIR --sizes 12,14,... [--characters TEXT] "
            "LOCALIZATION.json...",
            2};
    return options;
}

// Owns the FreeType library and one face. The const methods still change state inside the face:
// each glyph load overwrites its single glyph slot, so whatever is needed from the slot must be
// copied out before the next load.
class Font {
public:
    explicit Font(const std::filesystem::path& file) {
        if (FT_Init_FreeType(&library) != 0) throw Fault{"FreeType can't start", 1};
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            // The destructor doesn't run when a constructor throws, so the library is released
            // here.
            FT_Done_FreeType(library);
            throw Fault{file.string() + ": can't be read as a font", 1};
        }
    }
    ~Font() {
        // The face belongs to the library and has to go first, since closing the library frees its
        // remaining faces too.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FT_Face Face() const { return face; }

    // Returns 0 when the font has no glyph for the character; `WriteAtlas` relies on that to skip
    // it.
    unsigned Index(char32_t code) const { return FT_Get_Char_Index(face, code); }

    // The unhinted advance in font units, independent of the pixel size last set, so one value
    // serves all baked sizes. A glyph that fails to load counts as 0.
    long AdvanceUnits(unsigned index) const {
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return 0;
        return face->glyph->advance.x;
    }

    // Takes glyph indices, not characters, and the order of the pair matters. A failed lookup
    // counts as no kerning, which `WriteAtlas` leaves out of the table.
    long KerningUnits(unsigned left, unsigned right) const {
        FT_Vector kerning{};
        if (FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &kerning) != 0) return 0;
        return kerning.x;
    }

    // Rendered as the engine's own rasterizing atlas renders it, hinted.
    Bitmap Render(char32_t code, unsigned index, int size) const {
        // Width 0 tells FreeType to use the same value as the height. The pixel mode must be grey
        // because the copy below takes one byte per pixel.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 ||
            FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0 || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            throw Fault{"the font can't render U+" + Hex(code) + " at " + std::to_string(size) + " px", 1};
        const FT_GlyphSlot slot = face->glyph;
        Bitmap bitmap{.code = code,
                      .size = size,
                      .width = static_cast<int>(slot->bitmap.width),
                      .height = static_cast<int>(slot->bitmap.rows),
                      .left = slot->bitmap_left,
                      .top = slot->bitmap_top,
                      .coverage = {}};
        bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
        for (int row = 0; row < bitmap.height; ++row) {
            // Rows in FreeType's buffer lie `pitch` bytes apart, which can be more than the width,
            // so they are copied one at a time into the gapless `coverage`.
            const unsigned char* source = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
            std::copy(source, source + bitmap.width,
                      bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width);
        }
        return bitmap;
    }

    static std::string Hex(char32_t code) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
        return text;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Shelf packing, tallest first, so each shelf wastes little above its shorter glyphs. Returns the image height.
int Pack(std::vector<Bitmap>& bitmaps) {
    // Sorting pointers leaves the order of `bitmaps` alone while the positions are written into
    // its elements, so the vector must not grow in here. Empty glyphs such as the space take no
    // room and keep position 0, 0.
    std::vector<Bitmap*> order;
    for (Bitmap& bitmap : bitmaps)
        if (bitmap.width > 0 && bitmap.height > 0) order.push_back(&bitmap);
    std::stable_sort(order.begin(), order.end(),
                     [](const Bitmap* a, const Bitmap* b) { return a->height > b->height; });
    int x = 0, y = 0, shelfHeight = 0;
    for (Bitmap* bitmap : order) {
        const int width = bitmap->width + 2 * Padding;
        if (width > SheetWidth) throw Fault{"a glyph is wider than the atlas", 1};
        // A glyph that doesn't fit opens a new shelf below. Two glyphs 600 and 500 wide need 602 +
        // 502 = 1104 pixels, more than 1024, so the second starts at x 0 on the next shelf.
        if (x + width > SheetWidth) {
            y += shelfHeight;
            x = shelfHeight = 0;
        }
        bitmap->x = x + Padding;
        bitmap->y = y + Padding;
        x += width;
        shelfHeight = std::max(shelfHeight, bitmap->height + 2 * Padding);
    }
    // The last shelf hasn't been added to `y` yet. The minimum of 1 keeps the image valid when no
    // glyph has pixels, as a PNG can't have height 0.
    return std::max(1, y + shelfHeight);
}

// PNG stores its integers with the most significant byte first, whatever the machine's own order.
std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined `body`.
std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return BigEndian(static_cast<std::uint32_t>(data.size())) + body +
           BigEndian(static_cast<std::uint32_t>(
               crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A greyscale PNG of four bits a pixel: sixteen levels of coverage, which no eye tells from 256 at text sizes, in
// half the bytes of eight bits (the atlas counts against the web page's download). stb's writer has no four-bit
// form, so the file is put together here around zlib's deflate, which packs it a quarter smaller than stb's.
void WriteCoveragePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<unsigned char>& coverage) {
    // Two pixels share a byte; an odd width rounds up and leaves the last low nibble 0.
    const int rowBytes = (width + 1) / 2;
    // One extra byte per row holds the filter type. The zero fill supplies that byte and lets the
    // loop below set nibbles with |=.
    std::vector<unsigned char> rows(static_cast<std::size_t>(rowBytes + 1) * height, 0);
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type, 0 (none): the packed nibbles deflate best as they are.
        unsigned char* row = rows.data() + static_cast<std::ptrdiff_t>(y) * (rowBytes + 1) + 1;
        for (int x = 0; x < width; ++x) {
            // Rounds 0..255 to the nearest of 0..15: 8 gives 247 / 255 = 0, 9 gives 262 / 255 = 1,
            // and 255 gives 15. The left pixel of each pair goes into the high nibble.
            const int level = (coverage[static_cast<std::size_t>(y) * width + x] * 15 + 127) / 255;
            row[x / 2] |= static_cast<unsigned char>(x % 2 == 0 ? level << 4 : level);
        }
    }
    // `compressBound` gives the worst case, so the buffer can't be too small; `compress2` then
    // replaces it with the real size, to which `data` is cut.
    uLongf deflatedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string data(deflatedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(data.data()), &deflatedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw Fault{file.string() + ": can't be compressed", 1};
    data.resize(deflatedSize);
    // Width, height, bit depth 4, colour type 0 (grey), deflate, adaptive filtering, no interlace.
    const std::string header = BigEndian(static_cast<std::uint32_t>(width)) +
                               BigEndian(static_cast<std::uint32_t>(height)) + std::string{4, 0, 0, 0, 0};
    std::ofstream out(file, std::ios::binary);
    out << "\x89PNG\r\n\x1a\n" << Chunk("IHDR", header) << Chunk("IDAT", data) << Chunk("IEND", "");
    if (!out) throw Fault{file.string() + ": can't be written", 1};
}

// Settles which characters the font has, gathers their metrics and kerning, then renders, packs
// and writes the image and its JSON. `codes` is ordered and so are the sizes, so the same input
// gives the same order of entries and the same layout.
void WriteAtlas(const Options& options, const Font& font, const std::set<char32_t>& codes) {
    const FT_Face face = font.Face();
    nlohmann::json glyphs = nlohmann::json::array();
    std::vector<std::pair<char32_t, unsigned>> baked;
    for (const char32_t code : codes) {
        const unsigned index = code == MissingGlyph ? 0 : font.Index(code);
        if (code != MissingGlyph && index == 0) {
            // A character the font lacks is only a warning: it gets no entry in the JSON and the
            // run goes on.
            std::fprintf(stderr, "squish_fontbake: %s has no glyph for U+%s; it shows as the missing-glyph box\n",
                         options.font.c_str(), Font::Hex(code).c_str());
            continue;
        }
        baked.emplace_back(code, index);
        glyphs.push_back({code, index, font.AdvanceUnits(index)});
    }
    nlohmann::json kerning = nlohmann::json::array();
    // Several characters can share one glyph, so the indices are made unique first; otherwise the
    // same kerning pair would be listed more than once. The pairs are keyed by glyph index, which
    // the entries in `glyphs` link to their characters.
    std::set<unsigned> indices;
    for (const auto& [code, index] : baked) indices.insert(index);
    for (const unsigned left : indices)
        for (const unsigned right : indices)
            if (const long units = font.KerningUnits(left, right); units != 0) kerning.push_back({left, right, units});

    std::vector<Bitmap> bitmaps;
    for (const int size : options.sizes)
        for (const auto& [code, index] : baked) bitmaps.push_back(font.Render(code, index, size));
    // Must run before the copy below, which reads the positions it sets, and before the sheet is
    // allocated, since it decides the height.
    const int height = Pack(bitmaps);
    std::vector<unsigned char> sheet(static_cast<std::size_t>(SheetWidth) * height, 0);
    std::map<int, nlohmann::json> placed;
    for (const Bitmap& bitmap : bitmaps) {
        for (int row = 0; row < bitmap.height; ++row)
            std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        sheet.begin() + static_cast<std::ptrdiff_t>(bitmap.y + row) * SheetWidth + bitmap.x);
        // Written for empty glyphs too, with width and height 0, so each baked character has an
        // entry at each size.
        placed[bitmap.size].push_back(
            {bitmap.code, bitmap.x, bitmap.y, bitmap.width, bitmap.height, bitmap.left, bitmap.top});
    }
    nlohmann::json sizes = nlohmann::json::array();
    for (auto& [size, entries] : placed) sizes.push_back({{"pixelSize", size}, {"glyphs", std::move(entries)}});

    std::error_code error;
    // The error is not looked at here: if the directory can't be made, opening the image fails and
    // `WriteCoveragePng` reports it.
    std::filesystem::create_directories(options.out, error);
    const std::filesystem::path image = options.out / "GlyphAtlas.png";
    WriteCoveragePng(image, SheetWidth, height, sheet);
    const nlohmann::json metadata = {
        {"image", "GlyphAtlas.png"},        {"imageWidth", SheetWidth},    {"imageHeight", height},
        {"unitsPerEm", face->units_per_EM}, {"ascender", face->ascender},  {"descender", face->descender},
        {"lineHeight", face->height},       {"glyphs", std::move(glyphs)}, {"kerning", std::move(kerning)},
        {"sizes", std::move(sizes)},
    };
    const std::filesystem::path file = options.out / "GlyphAtlas.json";
    std::ofstream out(file, std::ios::binary);
    out << metadata.dump() << '\n';
    if (!out) throw Fault{file.string() + ": can't be written", 1};
    // The pair count is read from `metadata` because the local `kerning` was moved into it.
    std::printf("squish_fontbake: %zu characters at %zu sizes, %d x %d pixels, %zu kerning pairs, into %s\n",
                baked.size(), options.sizes.size(), SheetWidth, height, metadata["kerning"].size(),
                options.out.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        // Starting with the missing-glyph code means at least one glyph is always baked.
        std::set<char32_t> codes{MissingGlyph};
        for (char32_t code = 0x20; code < 0x7f; ++code) codes.insert(code);
        AddCodePoints(options.characters, "--characters", codes);
        for (const auto& file : options.localizations) AddLocalization(file, codes);
        // Opened after all text is read, so a bad localization file is reported before the font is
        // touched.
        const Font font(options.font);
        // The advances, kerning and metrics are written in font units, which a font of fixed-size
        // bitmaps doesn't have.
        if (!FT_IS_SCALABLE(font.Face())) throw Fault{options.font.string() + ": not a scalable font", 1};
        WriteAtlas(options, font, codes);
        return 0;
    } catch (const Fault& fault) {
        std::fprintf(stderr, "squish_fontbake: %s\n", fault.message.c_str());
        return fault.status;
    }
}
