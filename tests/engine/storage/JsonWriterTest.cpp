/*
 * Writes JSON through chained calls and checks the exact text, then parses written text back to
 * see which values survive unchanged and which are replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonWriter.h"

namespace {

TEST(JsonWriter, NestsWithCommasAndWritesEveryKindOfValue) {
    engine::JsonWriter out;
    // The large integer is -(2^53 + 1), which a double can't hold; it would come out ending in 2
    // if integers passed through floating point.
    out.BeginObject()
        .Member("text", "a")
        .Key("list")
        .BeginArray()
        .Value(1)
        .Value(std::int64_t{-9007199254740993})
        .Value(0.1)
        .Value(true)
        .Null()
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .EndArray()
        .Member("after", false)
        .EndObject();
    EXPECT_EQ(out.Text(), R"({"text":"a","list":[1,-9007199254740993,0.1,true,null,{},[]],"after":false})");
}

TEST(JsonWriter, TextAlwaysParsesBackToWhatWasWritten) {
    // The two strings differ just for the broken input, where the lone byte \xff comes back as EF
    // BF BD, the UTF-8 form of the replacement character U+FFFD.
    struct Case {
        std::string written;
        std::string readBack;
    };
    for (const Case& c : {Case{"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
                          Case{"line\nfeed\ttab\x01", "line\nfeed\ttab\x01"}, Case{"caf\xc3\xa9", "caf\xc3\xa9"},
                          Case{"bad \xff byte", "bad \xef\xbf\xbd byte"}}) {
        engine::JsonWriter out;
        // JSON has no spelling for NaN or infinity, so both must turn into null for the text to
        // stay parseable.
        out.BeginArray().Value(c.written).Value(std::nan("")).Value(std::numeric_limits<double>::infinity()).EndArray();
        const engine::JsonParse parsed = engine::ParseJson(out.Text());
        ASSERT_TRUE(parsed.error.empty()) << out.Text();
        EXPECT_EQ(parsed.value.At(0).AsString(), c.readBack);
        EXPECT_EQ(parsed.value.At(1).Type(), engine::JsonType::Null);
        EXPECT_EQ(parsed.value.At(2).Type(), engine::JsonType::Null);
    }
}

}  // namespace
