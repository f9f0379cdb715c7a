#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace squish::fuzzing {

// The bytes libFuzzer hands a harness, with the views the readers take.
struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;

    std::span<const std::uint8_t> Bytes() const { return {data, size}; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(data), size}; }
};

// Every harness calls this from LLVMFuzzerInitialize: the readers log every fault they meet, which would
// drown the fuzzer's own report, so the engine's log keeps quiet.
void QuietLog();

// Writes the input to a file of the process's own scratch folder, for readers that only take a path. The
// folder goes when the process ends.
std::filesystem::path WriteScratchFile(const std::string& name, FuzzInput input);

}  // namespace squish::fuzzing
