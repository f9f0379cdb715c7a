/*
 * Decodes one UTF-8 code point per call: the lead byte gives the length and the first bits, each
 * continuation byte adds six more, and the result is then checked for range.
 */
#include "engine/backend/Utf8.h"

namespace engine {
namespace {

struct Sequence {
    int length;
    char32_t leadBits;
    char32_t smallest;
};

// Sequences by their lead byte; a length of 0 marks a byte that cannot start one.
constexpr Sequence SequenceOf(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return {2, lead & 0x1Fu, 0x80};
    if ((lead & 0xF0) == 0xE0) return {3, lead & 0x0Fu, 0x800};
    if ((lead & 0xF8) == 0xF0) return {4, lead & 0x07u, 0x10000};
    return {0, 0, 0};
}

}  // namespace

// The offset must lie inside the text, since the lead byte is read without a check.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(offset);
    // Moved on before any check, so every failure below leaves the offset just past the lead byte.
    ++offset;
    if (lead < 0x80) return lead;
    const Sequence sequence = SequenceOf(lead);
    const std::size_t start = offset - 1;
    if (sequence.length == 0 || start + static_cast<std::size_t>(sequence.length) > text.size()) {
        return ReplacementCharacter;
    }
    char32_t value = sequence.leadBits;
    for (int i = 1; i < sequence.length; ++i) {
        const unsigned char next = byte(start + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) return ReplacementCharacter;
        // The bytes E2 82 AC build up 0x2, 0x82 and then 0x20AC.
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < sequence.smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return ReplacementCharacter;
    }
    offset = start + static_cast<std::size_t>(sequence.length);
    return value;
}

}  // namespace engine
