// The input script parser: every step kind, its numbers, names and nesting.
#include "app/InputScript.h"
#include "fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(squish::fuzzing::FuzzInput{data, size}.Text());
    (void)squish::InputScript::Parse(text, "fuzz.json");
    return 0;
}
