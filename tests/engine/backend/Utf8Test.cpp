/*
 * Decodes byte strings one call at a time and compares the whole sequence with the expected code
 * points, so a case checks both what a call returns and how many bytes it steps over.
 */
#include "engine/backend/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u32string Decode(std::string_view text) {
    std::u32string codes;
    // The loop has no step of its own: DecodeUtf8 moves offset, and has to move it past a bad byte
    // too, or the loop would not end.
    for (std::size_t offset = 0; offset < text.size();) codes.push_back(engine::DecodeUtf8(text, offset));
    return codes;
}

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByteWithoutLosingWhatFollows) {
    constexpr char32_t Bad = engine::ReplacementCharacter;
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    const std::vector<Case> cases = {
        {"ascii and two to four bytes", "a\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80", U"a\u00E9\u2014\U0001F600"},
        {"stray continuation byte", "a\x80z", {U'a', Bad, U'z'}},
        {"truncated at the end", "a\xE2\x80", {U'a', Bad, Bad}},
        {"lead byte followed by ascii", "\xC3z", {Bad, U'z'}},
        {"overlong slash", "\xC0\xAF!", {Bad, Bad, U'!'}},
        {"surrogate", "\xED\xA0\x80", {Bad, Bad, Bad}},
        {"past the last code point", "\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}},
        {"invalid lead", "\xFF", {Bad}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << c.name;
}

}  // namespace
