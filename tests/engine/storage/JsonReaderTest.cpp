/*
 * Reads JSON text into plain structs and checks the values, the wording of faults and the two
 * reading options. The structs below list their fields through macros, and the reader matches
 * those names against the members of the text. Catalogue nests Entry, which nests Physics, so a
 * single document exercises lists, fixed arrays, enums and records, and a fault deep inside has a
 * long path to report. The last test leaves the structs aside and walks the parsed value tree
 * directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/JsonReader.h"

namespace {

// The text gives the member's name, not its number; the gap between 0 and 3 keeps the value from
// being the same as the position.
SQUISH_ENUM(Pattern, Plain = 0, Bubbles = 3)

struct Physics {
    // The numeric defaults are not zero, so a member missing from the text can be told from one
    // that was cleared.
    float force = 1.0f;
    int steps = 4;
    bool useDirection = false;
    SQUISH_FIELDS(force, steps, useDirection)
};

struct Entry {
    std::string id;
    Pattern pattern = Pattern::Plain;
    // A fixed array accepts exactly its own number of elements; three values for these four are a
    // fault.
    std::array<float, 4> baseColor{};
    Physics slime;
    SQUISH_FIELDS(id, pattern, baseColor, slime)
};

struct Catalogue {
    std::vector<Entry> slimes;
    std::vector<std::string> tags;
    SQUISH_FIELDS(slimes, tags)
};

// A record that cannot be edited declares its fields from outside.
struct Point {
    double x = 0, y = 0;
};
SQUISH_FIELDS_OF(Point, x, y)

TEST(JsonReader, FillsNestedRecordsAndListsByMemberName) {
    Catalogue catalogue;
    // The text bends the rules where the reader allows it: 2.0 counts as an integer because it has
    // no fraction, whole numbers fill floats, and the member "unknown" is passed over with all it
    // holds.
    const auto result = engine::ReadJson(R"({
        "slimes": [
            {"id": "mint", "pattern": "Bubbles", "baseColor": [0.5, 1, 0.25, 1],
             "slime": {"force": 30, "steps": 2.0, "useDirection": true}, "unknown": {"ignored": [1]}},
            {"id": "lava"}
        ],
        "tags": ["soft", "glossy"]
    })",
                                         catalogue);
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(catalogue.slimes.size(), 2u);
    const Entry& mint = catalogue.slimes[0];
    EXPECT_EQ(mint.id, "mint");
    EXPECT_EQ(mint.pattern, Pattern::Bubbles);
    EXPECT_EQ(mint.baseColor, (std::array<float, 4>{0.5f, 1.0f, 0.25f, 1.0f}));
    EXPECT_EQ(mint.slime.force, 30.0f);
    EXPECT_EQ(mint.slime.steps, 2);
    EXPECT_TRUE(mint.slime.useDirection);
    // Members the file leaves out keep the record's own values.
    EXPECT_EQ(catalogue.slimes[1].slime.force, 1.0f);
    EXPECT_EQ(catalogue.slimes[1].slime.steps, 4);
    EXPECT_EQ(catalogue.tags, (std::vector<std::string>{"soft", "glossy"}));

    Point point;
    ASSERT_TRUE(engine::ReadJson(R"({"x": 1.5, "y": -2})", point).Ok());
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, -2.0);
}

TEST(JsonReader, FaultsNameThePathAndWhatIsWrong) {
    // The numbers sit just past what the fields can hold: 3000000000 is over the 32-bit int limit
    // of 2147483647, and 1e39 is over the largest float, about 3.4e38. The parse error's column
    // counts from 1, so the stray brace is column 13. The UTF-8 fault counts bytes from 0: eleven
    // bytes come before \xED, which starts an encoded surrogate, and UTF-8 forbids those.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"slimes": [{"id": "a"}, {"id": 3}]})", "slimes[1].id: expected a string, found a number"},
        {R"({"slimes": [{"slime": {"steps": 2.5}}]})", "slimes[0].slime.steps: expected an integer from"},
        {R"({"slimes": [{"slime": {"steps": 3000000000}}]})", "slimes[0].slime.steps: expected an integer from"},
        {R"({"slimes": [{"slime": {"force": 1e39}}]})", "slimes[0].slime.force: number out of range"},
        {R"({"slimes": [{"slime": {"useDirection": 1}}]})", "slimes[0].slime.useDirection: expected a bool"},
        {R"({"slimes": [{"pattern": "Stripes"}]})", "slimes[0].pattern: \"Stripes\" names no member"},
        {R"({"slimes": [{"baseColor": [1, 1, 1]}]})", "slimes[0].baseColor: expected 4 elements, found 3"},
        {R"({"tags": "soft"})", "tags: expected an array, found a string"},
        {R"("catalogue")", "top level: expected an object, found a string"},
        {R"({"slimes": [})", "not valid JSON: parse error at line 1, column 13"},
        {"{\"tags\": [\"\xED\xA0\x80\"]}", "not valid UTF-8 (byte 11)"},
    };
    for (const auto& c : cases) {
        // A fresh record for each case keeps values from an earlier failed read out of the next.
        Catalogue catalogue;
        const auto result = engine::ReadJson(c.text, catalogue);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.text << "\n  gave: " << result.error;
    }
}

TEST(JsonReader, CanRequireEveryFieldAndSkipBadListElements) {
    Catalogue catalogue;
    // The first entry's empty "slime" lacks its members, and 5 is no string; everything else is
    // complete.
    const char* text = R"({"slimes": [{"id": "a", "pattern": "Plain", "baseColor": [0,0,0,0], "slime": {}},
                                      {"id": "b", "pattern": "Plain", "baseColor": [0,0,0,0],
                                       "slime": {"force": 1, "steps": 1, "useDirection": false}}],
                           "tags": ["x", 5, "y"]})";
    // Without skipping, the first fault ends the read, so the bad tag further on is not mentioned.
    auto strict = engine::ReadJson(text, catalogue, {.requireEveryField = true});
    EXPECT_EQ(strict.error, "slimes[0].slime: missing member \"force\"");

    // The same catalogue is filled again. Ending with one entry and two tags shows that the lists
    // hold nothing from the failed read.
    auto tolerant = engine::ReadJson(text, catalogue, {.requireEveryField = true, .skipBadElements = true});
    ASSERT_TRUE(tolerant.Ok()) << tolerant.error;
    ASSERT_EQ(catalogue.slimes.size(), 1u);
    EXPECT_EQ(catalogue.slimes[0].id, "b");
    EXPECT_EQ(catalogue.tags, (std::vector<std::string>{"x", "y"}));
    // A fault in a nested record drops the whole list element around it. The paths use positions
    // in the text, so the bad tag is tags[1] although "y" takes that place in the result.
    EXPECT_EQ(tolerant.skipped, (std::vector<std::string>{"slimes[0].slime: missing member \"force\"",
                                                          "tags[1]: expected a string, found a number"}));
}

TEST(JsonReader, AtReachesArrayElementsAndObjectMemberValuesInNameOrder) {
    const engine::JsonParse parsed = engine::ParseJson(R"({"b": [10, 20], "a": "first"})");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const engine::JsonValue& root = parsed.value;
    ASSERT_EQ(root.Size(), 2u);
    // Object members are reached by sorted name: "a" is number 0 although "b" comes first in the
    // text.
    EXPECT_EQ(root.At(0).AsString(), "first");
    const engine::JsonValue list = root.At(1);
    EXPECT_EQ(list.At(1).AsInteger(), 20);
    EXPECT_THROW((void)root.At(2), std::out_of_range);
    EXPECT_THROW((void)list.At(2), std::out_of_range);
    EXPECT_THROW((void)list.At(0).At(0), std::out_of_range) << "a number has no elements";
}

}  // namespace
