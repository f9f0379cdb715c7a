/*
 * Runs the real font baker as a separate program on small localization files and checks the atlas
 * it writes, or how it ends when its input is wrong. Each test writes its texts into a temporary
 * folder, and the atlas goes into a subfolder of the same one, so runs share nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/BuildPaths.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using nlohmann::json;

using squish::testing::CommandRun;

// The arguments are appended as they are, so callers must quote paths and special characters
// themselves. Errors join the output for the tests to search.
CommandRun Bake(const squish::testing::TemporaryFolder& folder, const std::string& arguments) {
    return CommandRun::Of(CommandRun::Quote(squish::testing::BuildPaths::FontBaker()) + " --font " +
                          CommandRun::Quote(squish::testing::BuildPaths::AtlasFont()) + " --out " +
                          CommandRun::Quote(folder.File("atlas").string()) + " " + arguments + " 2>&1");
}

TEST(FontBaker, BakesEveryCharacterOfTheLocalizationsAtEverySize) {
    const squish::testing::TemporaryFolder folder;
    folder.Write("deu.json", R"({"items": [{"key": "Greeting", "value": "Grüße"}]})");
    folder.Write("rus.json", R"({"items": [{"key": "Slime", "value": "Жижа"}]})");
    const CommandRun result = Bake(folder, "--sizes 20,12 --characters '⚙' '" + folder.File("deu.json").string() +
                                               "' '" + folder.File("rus.json").string() + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    const json metadata = json::parse(std::ifstream(folder.File("atlas") / "GlyphAtlas.json"));
    // Each glyph entry begins with its character code. The set drops repeats, so its size is the
    // number of distinct characters, which each size's glyph list must match below.
    std::set<char32_t> codes;
    for (const json& glyph : metadata["glyphs"]) codes.insert(glyph[0].get<char32_t>());
    // The missing-glyph box, printable ASCII, the localizations' letters and the extra character.
    for (const char32_t code : {U'\0', U' ', U'~', U'A', U'ü', U'ß', U'Ж', U'и', U'ж', U'а', U'⚙'})
        EXPECT_TRUE(codes.count(code)) << static_cast<unsigned>(code);
    ASSERT_EQ(metadata["sizes"].size(), 2u);
    // Asked for as 20,12, the sizes come back in ascending order, so 12 is first.
    EXPECT_EQ(metadata["sizes"][0]["pixelSize"], 12);
    for (const json& size : metadata["sizes"]) EXPECT_EQ(size["glyphs"].size(), codes.size());
    EXPECT_FALSE(metadata["kerning"].empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("atlas") / "GlyphAtlas.png"));
}

TEST(FontBaker, TextItCantReadEndsItNamingTheFile) {
    // In turn: text cut off in mid-array, a number where a string belongs, and a root array that
    // has no "items" member.
    const struct {
        std::string contents;
        std::string fault;
    } cases[] = {
        {"{\"items\": [", "not a JSON file"},
        {R"({"items": [{"key": "A", "value": 3}]})", "items[0].value: expected a string"},
        {R"([{"key": "A", "value": "B"}])", "items: expected an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const squish::testing::TemporaryFolder folder;
        folder.Write("eng.json", c.contents);
        const CommandRun result = Bake(folder, "--sizes 12 '" + folder.File("eng.json").string() + "'");
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find(folder.File("eng.json").string() + ": " + c.fault), std::string::npos)
            << result.output;
    }
    const squish::testing::TemporaryFolder folder;
    // A pixel size of 0 stands in this list beside a valid 12; the run ends with 2, not the 1 that
    // an unreadable text file gives.
    EXPECT_EQ(Bake(folder, "--sizes 12,0").status, 2);
}

}  // namespace
