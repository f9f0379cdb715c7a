#include "engine/backend/SoftwareRenderer.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    const auto lower = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), lower) != text.end();
}

}  // namespace

bool IsSoftwareRenderer(std::string_view glRenderer) {
    // "llvmpipe" and not "llvm": a GPU driver built with LLVM names it too ("radeonsi, ..., LLVM 15.0.6").
    // "software" covers "Software Rasterizer" (Mesa's swrast) and the names that say so outright.
    constexpr std::string_view softwareNames[] = {"llvmpipe", "softpipe",    "lavapipe",
                                                  "swrast",   "swiftshader", "software"};
    return std::any_of(std::begin(softwareNames), std::end(softwareNames),
                       [&](std::string_view name) { return ContainsIgnoringCase(glRenderer, name); });
}

}  // namespace engine
