/*
 * Compares a glyph atlas loaded from disk with the system font rasterized on the spot, which
 * serves as the reference for metrics, pen positions and glyph boxes. Both are read through the
 * GlyphSource interface, so PenPositions can lay out the same text with either and the tests
 * compare the results number by number. The last test turns to loading alone: it copies the atlas
 * into a temporary folder, damages it in one way per case and expects a refusal whose message
 * names the file and the fault.
 */
#include "engine/backend/BakedFontAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/Utf8.h"
#include "engine/backend/sdl/FontAtlas.h"
#include "tests/engine/backend/BackendFixture.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using nlohmann::json;

// Read but not written here: the test that damages an atlas works on a copy.
const std::filesystem::path Baked = squish::testing::BuildPaths::GlyphAtlas();

// Both glyph sources need a GL context, which the backend fixture makes.
class BakedFontAtlasTest : public backendtest::BackendTest {
protected:
    // Returns null when loading fails, after recording the loader's message as a failure. The
    // check is an EXPECT because gtest's ASSERT macros need a function that returns void, so the
    // calling test has to assert the pointer before using it.
    std::unique_ptr<engine::BakedFontAtlas> LoadBaked() {
        std::string error;
        auto atlas = engine::BakedFontAtlas::Load(Baked, error);
        EXPECT_TRUE(atlas) << error;
        return atlas;
    }

    // Null on a machine without a system font; the caller's ASSERT_TRUE then ends the test.
    std::unique_ptr<engine::FontAtlas> LoadRasterized() {
        const auto font = engine::FontAtlas::FindSystemFont();
        EXPECT_TRUE(font) << "no system font";
        return font ? std::make_unique<engine::FontAtlas>(*font) : nullptr;
    }
};

// Where each letter's pen lands, as the text renderer advances it: the glyph's advance plus the pair's kerning.
std::vector<float> PenPositions(engine::GlyphSource& source, const std::string& text, int pixelSize) {
    // Holds pointers to glyphs while later Find calls go on, so a source must keep the glyphs it
    // has handed out in place when it adds more. DecodeUtf8 moves the offset past the code point
    // it read, which is what ends the loop.
    std::vector<const engine::Glyph*> glyphs;
    for (std::size_t offset = 0; offset < text.size();)
        glyphs.push_back(&source.Find(engine::DecodeUtf8(text, offset), pixelSize));
    // Starts with the pen at 0 and adds one position per glyph, so n glyphs give n + 1 positions
    // and the last is the end of the text. For "AV" these are 0, then A's advance plus the kerning
    // of the pair, then that plus V's advance alone. An empty text gives just the 0.
    std::vector<float> pens{0.0f};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        float advance = glyphs[i]->advance;
        if (i + 1 < glyphs.size()) advance += source.Kerning(*glyphs[i], *glyphs[i + 1], pixelSize);
        pens.push_back(pens.back() + advance);
    }
    return pens;
}

// Takes each entry of the folder for a JSON file with an "items" array whose elements have a
// string "value". A file that isn't JSON makes parse throw, which fails the test.
std::vector<std::string> LocalizedStrings() {
    std::vector<std::string> strings;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(squish::testing::BuildPaths::Assets()) / "Localization")) {
        std::ifstream in(file.path());
        const json localization = json::parse(in);
        for (const json& item : localization["items"]) strings.push_back(item["value"].get<std::string>());
    }
    return strings;
}

TEST_F(BakedFontAtlasTest, SetsEveryLocalizedStringWhereTheRasterizedFontSetsItAtAnySize) {
    auto baked = LoadBaked();
    auto rasterized = LoadRasterized();
    ASSERT_TRUE(baked && rasterized);
    std::vector<std::string> strings = LocalizedStrings();
    ASSERT_FALSE(strings.empty());
    // What the toy shows outside the localizations, and a code point no atlas holds (the missing-glyph box).
    strings.insert(strings.end(), {"Level 12", "\u2699", "16.7 ms (\u221e fps)", "AVATAR To Ty LT", "\u4e2d?"});
    // Baked sizes and sizes between them, below the smallest and above the largest.
    for (const int size : {8, 12, 16, 24, 31, 44, 50, 80, 104, 130}) {
        const engine::FontMetrics a = baked->Metrics(size), b = rasterized->Metrics(size);
        EXPECT_EQ(a.ascender, b.ascender) << size;
        EXPECT_EQ(a.descender, b.descender) << size;
        EXPECT_EQ(a.lineHeight, b.lineHeight) << size;
        for (const std::string& text : strings) {
            const std::vector<float> expected = PenPositions(*rasterized, text, size);
            const std::vector<float> actual = PenPositions(*baked, text, size);
            ASSERT_EQ(actual.size(), expected.size()) << text;
            // Positions are measured from the start of the text, so the one pixel allowed is for
            // the error summed up to that letter, not for each letter anew.
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_NEAR(actual[i], expected[i], 1.0f) << "\"" << text << "\" at " << size << " px, letter " << i;
        }
    }
}

TEST_F(BakedFontAtlasTest, GlyphsOfBakedSizesAreTheRasterizedOnesAndOthersAreScaledToTheirSize) {
    auto baked = LoadBaked();
    auto rasterized = LoadRasterized();
    ASSERT_TRUE(baked && rasterized);
    for (const int size : {baked->BakedSizes().front(), 31, 44, baked->BakedSizes().back()}) {
        for (const char32_t code : {U'A', U'g', U'\u2699', U'\u4e2d'}) {
            const engine::Glyph& a = baked->Find(code, size);
            const engine::Glyph& b = rasterized->Find(code, size);
            // A baked glyph keeps the measures of the size it was baked at, and its scale brings
            // them to the size asked for. The rasterized glyph is already at that size, so its box
            // is used as it is.
            const float s = a.scale;
            // A glyph's box on the screen: from the pen, and from the baseline up.
            EXPECT_NEAR(a.left * s, b.left, 1.5f) << size << " " << static_cast<unsigned>(code);
            EXPECT_NEAR(a.top * s, b.top, 1.5f) << size << " " << static_cast<unsigned>(code);
            EXPECT_NEAR(a.width * s, b.width, 2.0f) << size << " " << static_cast<unsigned>(code);
            EXPECT_NEAR(a.height * s, b.height, 2.0f) << size << " " << static_cast<unsigned>(code);
        }
    }
    // At a size that was baked nothing is scaled, so the box has to match exactly instead of
    // within a pixel or two. Needs at least four baked sizes.
    const int exact = baked->BakedSizes()[3];
    const engine::Glyph& a = baked->Find(U'W', exact);
    const engine::Glyph& b = rasterized->Find(U'W', exact);
    EXPECT_EQ(a.scale, 1.0f);
    EXPECT_EQ(std::tie(a.left, a.top, a.width, a.height), std::tie(b.left, b.top, b.width, b.height));
}

TEST_F(BakedFontAtlasTest, KnownPairsOfTheFontKern) {
    auto baked = LoadBaked();
    ASSERT_TRUE(baked);
    for (const char* pair : {"AV", "To", "Ty", "LT", "Yo"}) {
        const engine::Glyph& left = baked->Find(static_cast<unsigned char>(pair[0]), 40);
        const engine::Glyph& right = baked->Find(static_cast<unsigned char>(pair[1]), 40);
        // Negative kerning moves the pair together, here by more than half a pixel at 40 px.
        EXPECT_LT(baked->Kerning(left, right, 40), -0.5f) << pair;
    }
    EXPECT_EQ(baked->Kerning(baked->Find(U'o', 40), baked->Find(U'o', 40), 40), 0.0f);
}

// The baked atlas copied into a folder of its own, its metadata changed.
struct BrokenAtlas {
    // Edits the metadata in memory or the files in the folder. It runs after the atlas is copied
    // and before the metadata is written back, so a change to GlyphAtlas.json belongs in the
    // metadata, or it would be overwritten.
    std::function<void(json& metadata, const std::filesystem::path& folder)> change;
    // The file the message must name, in the folder.
    std::string file;
    std::string fault;
};

TEST_F(BakedFontAtlasTest, AMissingOrMalformedAtlasIsRefusedNamingTheFileAndTheFault) {
    // Indexes in the faults count from zero as in the JSON: "sizes[1].glyphs[5]" is the sixth
    // glyph of the second size, the very element its case changes.
    const BrokenAtlas cases[] = {
        {[](json&, const std::filesystem::path& folder) { std::filesystem::remove(folder / "GlyphAtlas.json"); },
         "GlyphAtlas.json", "can't be read"},
        {[](json& m, const std::filesystem::path&) { m = "not an atlas"; }, "GlyphAtlas.json",
         "expected an object, found a string"},
        {[](json& m, const std::filesystem::path&) { m.erase("kerning"); }, "GlyphAtlas.json",
         "missing member \"kerning\""},
        {[](json& m, const std::filesystem::path&) { m["sizes"][1]["glyphs"][5][1] = 1020; }, "GlyphAtlas.json",
         "sizes[1].glyphs[5]: runs outside the 1024 x"},
        {[](json& m, const std::filesystem::path&) { m["sizes"][1]["pixelSize"] = 1; }, "GlyphAtlas.json",
         "sizes[1].pixelSize: expected ascending sizes"},
        {[](json& m, const std::filesystem::path&) { m["sizes"][0]["glyphs"].erase(0); }, "GlyphAtlas.json",
         "sizes[0].glyphs: expected each code point of glyphs once"},
        // As many glyphs as there should be, one of them twice and so another missing.
        {[](json& m, const std::filesystem::path&) { m["sizes"][2]["glyphs"][1] = m["sizes"][2]["glyphs"][2]; },
         "GlyphAtlas.json", "sizes[2].glyphs: expected each code point of glyphs once"},
        {[](json& m, const std::filesystem::path&) { m["sizes"][0]["glyphs"][3][0] = 0x4e2d; }, "GlyphAtlas.json",
         "sizes[0].glyphs[3]: U+4E2D is not among glyphs"},
        {[](json& m, const std::filesystem::path&) { m["glyphs"].erase(0); }, "GlyphAtlas.json",
         "lacks the missing-glyph box"},
        {[](json& m, const std::filesystem::path&) { m["image"] = "../GlyphAtlas.png"; }, "GlyphAtlas.json",
         "image: expected a file name"},
        {[](json&, const std::filesystem::path& folder) { std::filesystem::remove(folder / "GlyphAtlas.png"); },
         "GlyphAtlas.png", "can't be opened"},
        {[](json& m, const std::filesystem::path&) { m["imageHeight"] = m["imageHeight"].get<int>() + 1; },
         "GlyphAtlas.png", "where"},
    };
    for (const BrokenAtlas& broken : cases) {
        SCOPED_TRACE(broken.fault);
        // A new folder for each case, so that one case's damage doesn't reach the next.
        const squish::testing::TemporaryFolder folder;
        std::filesystem::copy(Baked, folder.Path(), std::filesystem::copy_options::recursive);
        json metadata = json::parse(std::ifstream(Baked / "GlyphAtlas.json"));
        broken.change(metadata, folder.Path());
        // Writing unconditionally would bring back the file that the first case has just removed.
        if (std::filesystem::exists(folder.File("GlyphAtlas.json"))) folder.Write("GlyphAtlas.json", metadata.dump());
        std::string error;
        EXPECT_FALSE(engine::BakedFontAtlas::Load(folder.Path(), error));
        // Looks for the full path inside the temporary folder, so a message with the bare file
        // name would not pass.
        EXPECT_NE(error.find(folder.File(broken.file).string()), std::string::npos) << error;
        EXPECT_NE(error.find(broken.fault), std::string::npos) << error;
    }
}

}  // namespace
