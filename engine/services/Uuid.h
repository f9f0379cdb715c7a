#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// A random (version 4) universally unique identifier.
class Uuid {
public:
    // Drawn from the operating system's random source, so ids made in the same instant, or on two devices
    // started at the same moment, still differ.
    static Uuid NewV4();
    // The version and variant bits are forced into the given bytes; the other 122 bits are kept.
    static Uuid FromRandomBytes(std::array<std::uint8_t, 16> bytes);

    // 36 characters: lowercase hexadecimal in groups of 8-4-4-4-12 joined by hyphens, no braces.
    std::string ToString() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes; }

    bool operator==(const Uuid&) const = default;

private:
    explicit Uuid(std::array<std::uint8_t, 16> bytes) : bytes(bytes) {}
    std::array<std::uint8_t, 16> bytes;
};

}  // namespace engine
