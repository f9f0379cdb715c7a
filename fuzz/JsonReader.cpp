// The engine's JSON reader: parsing, every accessor of the parsed tree, and reading the designer-data records
// the program starts from, leniently as the program does and strictly.
#include "engine/storage/JsonReader.h"
#include "app/data/DesignerFiles.h"
#include "fuzz/support/FuzzInput.h"

namespace {

// Walks the tree depth first and calls accessors that fit each value's type. The results are
// dropped, since the calls themselves are what is being exercised. The recursion goes as deep as
// the input nests.
void Visit(const engine::JsonValue& value) {
    switch (value.Type()) {
        case engine::JsonType::Bool:
            (void)value.AsBool();
            break;
        case engine::JsonType::Integer:
            (void)value.AsInteger();
            (void)value.AsNumber();
            break;
        case engine::JsonType::Number:
            (void)value.AsNumber();
            break;
        // Asks a value that is not an object for a member, under a name taken from the input.
        case engine::JsonType::String:
            (void)value.Member(value.AsString());
            break;
        case engine::JsonType::Array:
        // Arrays share this path, so they too are asked for a member by name.
        case engine::JsonType::Object:
            for (std::size_t i = 0; i < value.Size(); ++i) Visit(value.At(i));
            (void)value.Member("id");
            break;
        case engine::JsonType::Null:
            break;
    }
}

template <typename Record>
void ReadBothWays(const engine::JsonValue& value) {
    // Each pass fills its own record, so the strict read never starts from fields the lenient one
    // set.
    Record lenient;
    (void)engine::ReadJson(value, lenient);
    Record strict;
    (void)engine::ReadJson(value, strict, {.requireEveryField = true, .skipBadElements = true});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::JsonParse parsed = engine::ParseJson(squish::fuzzing::FuzzInput{data, size}.Text());
    // Text the parser refused leaves no tree worth walking.
    if (!parsed.error.empty()) return 0;
    Visit(parsed.value);
    ReadBothWays<squish::CatalogueFile>(parsed.value);
    ReadBothWays<squish::MainSceneFile>(parsed.value);
    return 0;
}
