#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point that starts at `offset`, moving `offset` past it. Anything that is not well-formed UTF-8
// (a stray continuation byte, a truncated or overlong sequence, a surrogate, a value past U+10FFFF) gives
// U+FFFD and moves past one byte, so a bad byte never swallows the text after it.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);

}  // namespace engine
