/*
 * Checks both directions between numbers and text: the shortest text that still reads back as the
 * same value, and a strict parser. Tables pin down the format and the refusals, and random bit
 * patterns then send values through ShortestText and back through ParseNumber. The tests matter
 * together, since a short text is only right if parsing restores the exact bits.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/portable/BitCast.h"
#include "engine/portable/NumberText.h"

namespace {

using engine::ParseNumber;
using engine::ShortestText;

TEST(NumberText, ShortestTextOfFloatsAndDoubles) {
    struct Case {
        double value;
        bool asFloat;
        const char* expected;
    };
    // Values are stored as doubles and narrowed when asFloat is set, so the same number can have
    // two texts: a third needs 8 digits as a float and 16 as a double. The smallest float is about
    // 1.4e-45, but one digit is enough to find it again, hence 1e-45.
    const Case cases[] = {
        {0.002, true, "0.002"},           // not the widened double's 0.0020000000949949026
        {0.002, false, "0.002"},          //
        {0.1, true, "0.1"},               //
        {1.0 / 3.0, true, "0.33333334"},  //
        {1.0 / 3.0, false, "0.3333333333333333"},
        {12.5, true, "12.5"},
        {-7.0, false, "-7"},
        {1e20, false, "1e+20"},
        {100000.0, false, "1e+05"},  // scientific is one shorter
        {10000.0, false, "10000"},   // a tie goes to fixed
        {123456789.0, false, "123456789"},
        {1.5e-7, false, "1.5e-07"},
        {0.001, false, "0.001"},  // a tie with 1e-03
        {0.0001, false, "1e-04"},
        {-222223456.0, true, "-222223456"},  // a whole number is written exactly
        {-0.0, false, "-0"},
        {0.0, true, "0"},
        {std::numeric_limits<double>::max(), false, "1.7976931348623157e+308"},
        {std::numeric_limits<float>::denorm_min(), true, "1e-45"},
        {std::numeric_limits<double>::infinity(), false, "inf"},
        {-std::numeric_limits<double>::infinity(), true, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), false, "nan"},
    };
    for (const Case& c : cases) {
        // The cast chooses the float overload; without it the float cases would print the widened
        // double's digits.
        const std::string text = c.asFloat ? ShortestText(static_cast<float>(c.value)) : ShortestText(c.value);
        EXPECT_EQ(text, c.expected) << (c.asFloat ? "float " : "double ") << c.value;
    }
}

// Widening 0.002f directly keeps the float's rounding error and gives about 0.00200000009. The
// expected result is the double that the float's short text, 0.002, stands for.
TEST(NumberText, ShortestDoubleIsWhatTheFloatsTextReads) {
    EXPECT_EQ(engine::ShortestDouble(0.002f), 0.002);
    EXPECT_EQ(engine::ShortestDouble(0.1f), 0.1);
    EXPECT_EQ(engine::ShortestDouble(-3.0f), -3.0);
}

// Random bit patterns: every text reads back as the same value; where the standard library has the
// floating-point to_chars, the text is exactly its text.
TEST(NumberText, RandomValuesReadBackAndMatchToChars) {
    std::mt19937_64 random(21);
    for (int i = 0; i < 20000; ++i) {
        const auto bits = random();
        // The float takes the low 32 bits and the double all 64, so both cover tiny, huge and
        // subnormal values instead of clustering in one range.
        const auto f = engine::BitCast<float>(static_cast<std::uint32_t>(bits));
        const auto d = engine::BitCast<double>(bits);
        // Infinities and NaN have texts, but ParseNumber refuses them, so they can't make the
        // round trip. If either value is one, the whole draw is skipped.
        if (!std::isfinite(f) || !std::isfinite(d)) continue;
        const std::string floatText = ShortestText(f), doubleText = ShortestText(d);
        float readFloat = 0;
        double readDouble = 0;
        ASSERT_TRUE(ParseNumber(floatText, readFloat)) << floatText;
        ASSERT_TRUE(ParseNumber(doubleText, readDouble)) << doubleText;
        // Comparing bits also tells -0 from 0, which == would treat as equal.
        ASSERT_EQ(engine::BitCast<std::uint32_t>(readFloat), engine::BitCast<std::uint32_t>(f)) << floatText;
        ASSERT_EQ(engine::BitCast<std::uint64_t>(readDouble), engine::BitCast<std::uint64_t>(d)) << doubleText;
#if defined(__cpp_lib_to_chars)
        // The function to_chars writes no terminating zero, so the text is cut at the pointer it
        // returns.
        char buffer[64];
        ASSERT_EQ(floatText, std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr));
        ASSERT_EQ(doubleText, std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, d).ptr));
#endif
    }
}

TEST(NumberText, ParseNumberTakesOnlyAWholePlainDecimal) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] = {
        {"12.5", true, 12.5}, {"-0.25", true, -0.25}, {"1e3", true, 1000}, {".5", true, 0.5}, {"7", true, 7},
        {"2E-2", true, 0.02}, {"", false, 0},         {"-", false, 0},     {"+1", false, 0},  {" 1", false, 0},
        {"1 ", false, 0},     {"1.5x", false, 0},     {"0x10", false, 0},  {"inf", false, 0}, {"nan", false, 0},
        {"1e999", false, 0},  {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        // The value is compared only for accepted texts; after a refusal its content is left open.
        double value = -1;
        EXPECT_EQ(ParseNumber(c.text, value), c.accepted) << "'" << c.text << "'";
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        }
    }
    float single = 0;
    // The largest float is about 3.4e38, so this text is well formed but doesn't fit, though it
    // would fit a double.
    EXPECT_FALSE(ParseNumber("1e39", single)) << "beyond float range";
    long long whole = 0;
    EXPECT_TRUE(ParseNumber("-42", whole));
    EXPECT_EQ(whole, -42);
    // The digits before the point would read as 4, but the leftover .2 makes the text not whole.
    EXPECT_FALSE(ParseNumber("4.2", whole));
}

}  // namespace
