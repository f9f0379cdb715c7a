/*
 * Checks that a slime recipe survives being written as a text code and read back, and that text
 * which is not a whole, known code yields the right fault. Most tests encode the shared Swirly
 * recipe, alter the text by position or by replacement, and decode the result. The positions rely
 * on the layout SQ1, a hyphen, then six groups of four characters joined by hyphens. The fault is
 * looked at before the recipe, whose values count only when there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/store/SlimeRecipe.h"

namespace {

using engine::SurfacePattern;
using Fault = RecipeFault;

// Its code is cut up by position in the damage tests. The characters at 5 and 6 must differ, or
// swapping them would leave a valid code.
const SlimeRecipe Swirly{.force = 12.5f,
                         .springForce = 60.0f,
                         .damping = 0.75f,
                         .bumpiness = 1.2f,
                         .look = SlimeLook{.hue = 0.6f, .lightness = 0.35f, .pattern = SurfacePattern::Swirl}};

// Replaces the character at `at` (counted in the code's text) by the next one of the alphabet.
std::string WithDigitChanged(std::string code, std::size_t at) {
    // Wraps Z to 0 and steps from 9 to A. The position must hold a digit or letter, not a hyphen.
    code[at] = code[at] == 'Z' ? '0' : (code[at] == '9' ? 'A' : static_cast<char>(code[at] + 1));
    // I, L, O and U are not in the alphabet, so H becomes J and T becomes V. No two of them are
    // neighbours, so one extra step is enough.
    if (code[at] == 'I' || code[at] == 'L' || code[at] == 'O' || code[at] == 'U') ++code[at];
    return code;
}

TEST(SlimeRecipe, ACodeGivesBackItsFeelValuesAndLookAsWritten) {
    const std::vector<SlimeRecipe> recipes = {
        Swirly,
        {.force = 80.0f, .springForce = 5.0f, .damping = 15.0f, .bumpiness = 0.0f, .look = std::nullopt},
        {.force = 5.0f,
         .springForce = 160.0f,
         .damping = 0.5f,
         .bumpiness = 2.0f,
         .look = SlimeLook{.hue = 1.0f, .lightness = 0.0f, .pattern = SurfacePattern::Beads}},
        {.force = 30.0f,
         .springForce = 61.25f,
         .damping = 5.0f,
         .bumpiness = 0.7f,
         .look = SlimeLook{.hue = 0.0f, .lightness = 1.0f, .pattern = SurfacePattern::Glitter}},
        {.force = 9.0f,
         .springForce = 70.0f,
         .damping = 2.0f,
         .bumpiness = 1.0f,
         .look = SlimeLook{.hue = 0.9f, .lightness = 0.6f, .pattern = SurfacePattern::Hearts}},
        {.force = 9.0f,
         .springForce = 70.0f,
         .damping = 2.0f,
         .bumpiness = 1.0f,
         .look = SlimeLook{.hue = 0.2f, .lightness = 0.5f, .pattern = SurfacePattern::Marble}},
    };
    for (const SlimeRecipe& recipe : recipes) {
        const std::string code = recipe.Encode();
        SCOPED_TRACE(code);
        // 4 for the prefix with its hyphen, 6 * 5 for the groups with theirs, less the hyphen the
        // last group lacks: 33.
        EXPECT_EQ(code.size(), 4u + 6 * 5 - 1) << "SQ1 and six groups of four";
        const DecodedRecipe decoded = SlimeRecipe::Decode(code);
        ASSERT_EQ(decoded.fault, Fault::None);
        // Compared without tolerance, so a recipe added to the list needs values the code can hold
        // exactly and within its range.
        EXPECT_EQ(decoded.recipe, recipe);
    }
}

// Patterns join at the end of the pattern byte's values, so codes shared before they came read as they did.
TEST(SlimeRecipe, ACodeWrittenBeforeTheLevelPatternsStillReads) {
    // A fixed text rather than the output of Encode: if writing and reading changed together, the
    // round trips would still pass and only this would fail. It must not be regenerated.
    const DecodedRecipe decoded = SlimeRecipe::Decode("SQ1-0KH1-EW01-YG04-C7T0-3X00-4T6X");
    ASSERT_EQ(decoded.fault, Fault::None);
    ASSERT_TRUE(decoded.recipe.look);
    EXPECT_EQ(decoded.recipe.look->pattern, SurfacePattern::Swirl);
}

TEST(SlimeRecipe, ACodeReadsAsPeopleTypeIt) {
    const std::string code = Swirly.Encode();
    std::string typed = "sq1";
    // Starts after the prefix, which is typed by hand above, so that its version digit stays a 1
    // and does not become an l.
    for (const char c : code.substr(3)) {
        if (c == '-') {
            typed += "  ";
        } else {
            typed += static_cast<char>(c == '0' ? 'o' : (c == '1' ? 'l' : std::tolower(static_cast<unsigned char>(c))));
        }
    }
    const DecodedRecipe decoded = SlimeRecipe::Decode("\n " + typed + " \n");
    ASSERT_EQ(decoded.fault, Fault::None) << typed;
    EXPECT_EQ(decoded.recipe, Swirly);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would never
    // end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(SlimeRecipe, ACodeIsReadWithoutItsHyphensAndOutOfTheTextAroundIt) {
    const std::string code = Swirly.Encode();
    const std::string joined = Replaced(code, "-", "");
    // The byte escapes are the UTF-8 forms of the no-break space and the narrow no-break space.
    // The word squish starts with the prefix letters and must be passed over. THANKS consists of
    // letters of the alphabet, yet the space before it keeps it out of the code.
    const std::string cases[] = {
        joined,
        "sq1" + Replaced(joined.substr(3), "0", "o"),
        "Slime code: " + code + ".",
        "Slime code:\xC2\xA0" + Replaced(code, "-", "\xC2\xA0"),
        "(" + Replaced(code, "-", "\xE2\x80\xAF") + ")",
        "My squish slime " + joined + ", try it",
        code + " THANKS",
        code.substr(0, 3) + Replaced(code.substr(3), "-", "") + "\n",
    };
    for (const std::string& text : cases) {
        const DecodedRecipe decoded = SlimeRecipe::Decode(text);
        ASSERT_EQ(decoded.fault, Fault::None) << text;
        EXPECT_EQ(decoded.recipe, Swirly) << text;
    }
    EXPECT_EQ(SlimeRecipe::Decode("SQ2" + joined.substr(3)).fault, Fault::NewerVersion);
    EXPECT_EQ(SlimeRecipe::Decode(joined.substr(0, joined.size() - 1)).fault, Fault::Incomplete);
    EXPECT_EQ(SlimeRecipe::Decode("xSQ" + code.substr(2)).fault, Fault::NotACode) << "inside a word";
}

TEST(SlimeRecipe, ValuesBeyondTheCodesReachAreWrittenAtItsEnds) {
    const SlimeRecipe wild{.force = -3.0f,
                           .springForce = 1e9f,
                           .damping = 2.0f,
                           .bumpiness = 1.0f,
                           .look = SlimeLook{.hue = 4.0f, .lightness = -1.0f, .pattern = SurfacePattern::Plain}};
    // Out-of-range values are clamped, not refused: force -3 comes back as 0, hue 4 as 1 and
    // lightness -1 as 0.
    const DecodedRecipe decoded = SlimeRecipe::Decode(wild.Encode());
    ASSERT_EQ(decoded.fault, Fault::None);
    EXPECT_EQ(decoded.recipe.force, 0.0f);
    EXPECT_FLOAT_EQ(decoded.recipe.springForce, 655.35f);
    EXPECT_EQ(decoded.recipe.look->hue, 1.0f);
    EXPECT_EQ(decoded.recipe.look->lightness, 0.0f);
}

TEST(SlimeRecipe, ADamagedShortenedOrNewerCodeIsAFaultNeverValues) {
    const std::string code = Swirly.Encode();
    struct Case {
        const char* what;
        std::string text;
        Fault expected;
    };
    // Text that ends too early is Incomplete, while a full-length code with a wrong character is
    // NotACode. A higher version wins over both: the last case has a single group and is still
    // NewerVersion. Its number does not fit in 64 bits, so it must not wrap round to a known
    // version.
    const std::vector<Case> cases = {
        {"empty", "", Fault::NotACode},
        {"no prefix", code.substr(3), Fault::NotACode},
        {"other words", "hello slime", Fault::NotACode},
        {"no version", "SQ-" + code.substr(4), Fault::NotACode},
        {"version 0", "SQ0" + code.substr(3), Fault::NotACode},
        {"one digit changed", WithDigitChanged(code, 10), Fault::NotACode},
        {"the check changed", WithDigitChanged(code, code.size() - 1), Fault::NotACode},
        {"a character outside the alphabet", code.substr(0, 9) + "U" + code.substr(10), Fault::NotACode},
        {"two digits swapped", code.substr(0, 5) + code[6] + code[5] + code.substr(7), Fault::NotACode},
        {"a character too many", code + "7", Fault::NotACode},
        {"the last group missing", code.substr(0, code.size() - 5), Fault::Incomplete},
        {"one character missing", code.substr(0, code.size() - 1), Fault::Incomplete},
        {"only the prefix", "SQ1", Fault::Incomplete},
        {"a newer version", "SQ2" + code.substr(3), Fault::NewerVersion},
        {"a much newer version", "SQ99999999999999999999-0000", Fault::NewerVersion},
    };
    for (const Case& c : cases) EXPECT_EQ(SlimeRecipe::Decode(c.text).fault, c.expected) << c.what << ": " << c.text;
}

// The check covers every bit: a pattern byte beyond the four patterns can only come from a crafted code.
TEST(SlimeRecipe, APatternBeyondTheKnownOnesIsRefusedEvenWithAGoodCheck) {
    SlimeRecipe recipe = Swirly;
    // The value must stay one that Decode does not know. Encode writes it with a matching check,
    // so the refusal comes from the pattern itself.
    recipe.look->pattern = static_cast<SurfacePattern>(8);
    EXPECT_EQ(SlimeRecipe::Decode(recipe.Encode()).fault, Fault::NotACode);
}

}  // namespace
