/*
 * Builds version 4 identifiers from sixteen random bytes and writes them as text. NewV4 gathers
 * the bytes and FromRandomBytes stamps the fixed bits.
 */
#include "engine/services/Uuid.h"

#include <random>

namespace engine {

Uuid Uuid::NewV4() {
    // random_device reads the system's entropy source; no generator state is kept between calls.
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        // Splits the word lowest byte first: 0x11223344 is stored as 44 33 22 11.
        for (std::size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
    return FromRandomBytes(bytes);
}

Uuid Uuid::FromRandomBytes(std::array<std::uint8_t, 16> bytes) {
    // Only the high four bits change: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
    return Uuid(bytes);
}

std::string Uuid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Two digits per byte put these hyphens after 8, 12, 16 and 20 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace engine
