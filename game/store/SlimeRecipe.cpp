/*
 * Packs a recipe into 13 payload bytes and a 2-byte check, spells them in base32 and puts the
 * prefix and version in front; Decode undoes this in reverse. Byte order and scales are fixed by
 * position: force at 0, spring force at 2, damping at 4, bumpiness at 6, hue at 8, lightness at
 * 10, pattern at 12. Encode and Decode must change together, and a changed layout makes existing
 * codes unreadable. Decode works from the outside in, and the first step that fails chooses the
 * fault.
 */
#include "game/store/SlimeRecipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::string_view Prefix = "SQ";
// A character's place in this string is its 5-bit value.
constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Four feel values and hue and lightness as 16 bits each, the pattern byte, and the 16-bit check.
constexpr std::size_t PayloadBytes = 13;
constexpr std::size_t CodeBytes = PayloadBytes + 2;
// 15 bytes are 120 bits, exactly 24 characters of 5 bits, so neither direction has bits left over
// to pad.
constexpr std::size_t CodeCharacters = CodeBytes * 8 / 5;
constexpr std::size_t GroupLength = 4;
constexpr float FeelScale = 100.0f;
// A full 1 becomes 10000, well within 16 bits.
constexpr float LookScale = 10000.0f;
// The pattern byte: 0 keeps the designer's look, 1 + the pattern's number for a look of one's own.
constexpr int PatternCount = 4;

using Bytes = std::vector<std::uint8_t>;

// A bitwise CRC, highest bit first, starting from 0xFFFF with the polynomial 0x1021. The version
// goes in ahead of the bytes, so the check covers it although the payload does not carry it.
std::uint16_t Crc16(std::uint8_t version, const Bytes& bytes, std::size_t count) {
    std::uint16_t crc = 0xFFFF;
    const auto feed = [&crc](std::uint8_t byte) {
        crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    };
    feed(version);
    for (std::size_t i = 0; i < count; ++i) feed(bytes[i]);
    return crc;
}

// Clamps, scales, rounds to the nearest whole number and stores the high byte first. A force of
// 12.5 at scale 100 becomes 1250, stored as 0x04 0xE2; Get16 reads it back as 1250 / 100.
void Put16(Bytes& bytes, float value, float scale, float high) {
    const auto whole = static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0f, high) * scale));
    bytes.push_back(static_cast<std::uint8_t>(whole >> 8));
    bytes.push_back(static_cast<std::uint8_t>(whole & 0xFF));
}

float Get16(const Bytes& bytes, std::size_t at, float scale) {
    return static_cast<float>((bytes[at] << 8) | bytes[at + 1]) / scale;
}

std::string ToBase32(const Bytes& bytes) {
    std::string text;
    unsigned buffer = 0;
    int bits = 0;
    for (const std::uint8_t byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        // At most 4 bits wait from the byte before, so one byte yields one or two characters.
        // Older bits may shift out of the top of the buffer; they have been written by then.
        while (bits >= 5) {
            bits -= 5;
            text += Alphabet[(buffer >> bits) & 31];
        }
    }
    return text;
}

// The value of one character as people write it: any case, O for zero, I and L for one.
int DigitValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') return 0;
    if (c == 'I' || c == 'L') return 1;
    const std::size_t found = Alphabet.find(c);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

// On a false return, bytes may already hold the part decoded before the bad character.
bool FromBase32(std::string_view digits, Bytes& bytes) {
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : digits) {
        const int value = DigitValue(c);
        if (value < 0) return false;
        buffer = (buffer << 5) | static_cast<unsigned>(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

bool IsSeparator(char c) { return c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string WithoutSeparators(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (!IsSeparator(c)) kept += c;
    return kept;
}

bool StartsWithPrefix(std::string_view text) {
    if (text.size() < Prefix.size()) return false;
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "sq" matches too.
    for (std::size_t i = 0; i < Prefix.size(); ++i)
        if ((text[i] & ~0x20) != Prefix[i]) return false;
    return true;
}

// The version is the run of decimal digits after the prefix, up to the first separator.
std::optional<long> ReadVersion(std::string_view text, std::size_t& end) {
    long version = 0;
    end = Prefix.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        // Capped at a million on every step, so a long run of digits cannot overflow and still
        // counts as a newer version.
        version = std::min(version * 10 + (text[end] - '0'), 1000000L);
        ++end;
    }
    if (end == Prefix.size()) return std::nullopt;
    return version;
}

}  // namespace

std::string SlimeRecipe::Encode() const {
    Bytes bytes;
    const float feelHigh = 65535.0f / FeelScale;
    for (const float value : {force, springForce, damping, bumpiness}) Put16(bytes, value, FeelScale, feelHigh);
    // Without a look these four bytes are still written, as zeros, so the code's length and the
    // later offsets stay the same.
    Put16(bytes, look ? look->hue : 0.0f, LookScale, 1.0f);
    Put16(bytes, look ? look->lightness : 0.0f, LookScale, 1.0f);
    // The enumerator's number goes into the code, so reordering SurfacePattern would change what
    // existing codes mean.
    bytes.push_back(static_cast<std::uint8_t>(look ? 1 + static_cast<int>(look->pattern) : 0));
    const std::uint16_t check = Crc16(Version, bytes, bytes.size());
    bytes.push_back(static_cast<std::uint8_t>(check >> 8));
    bytes.push_back(static_cast<std::uint8_t>(check & 0xFF));

    const std::string digits = ToBase32(bytes);
    std::string code = std::string(Prefix) + std::to_string(Version);
    for (std::size_t at = 0; at < digits.size(); at += GroupLength) code += "-" + digits.substr(at, GroupLength);
    return code;
}

DecodedRecipe SlimeRecipe::Decode(std::string_view code) {
    std::size_t start = 0;
    while (start < code.size() && IsSeparator(code[start])) ++start;
    const std::string_view text = code.substr(start);
    if (!StartsWithPrefix(text)) return {{}, RecipeFault::NotACode};
    std::size_t versionEnd = 0;
    const std::optional<long> version = ReadVersion(text, versionEnd);
    if (!version || *version < 1) return {{}, RecipeFault::NotACode};
    // Together with the lower bound above, this leaves only versions from 1 to Version; while
    // Version is 1, the rest may use the constant in place of the number read.
    if (*version > Version) return {{}, RecipeFault::NewerVersion};

    const std::string digits = WithoutSeparators(text.substr(versionEnd));
    Bytes bytes;
    // Characters are judged before length, so a short code with a foreign character is NotACode,
    // while a short one with valid characters is Incomplete.
    if (!FromBase32(digits, bytes)) return {{}, RecipeFault::NotACode};
    if (digits.size() < CodeCharacters) return {{}, RecipeFault::Incomplete};
    if (digits.size() > CodeCharacters) return {{}, RecipeFault::NotACode};
    // The length tests above guarantee exactly 15 bytes, which this and the fixed offsets below
    // need.
    const auto check = static_cast<std::uint16_t>((bytes[PayloadBytes] << 8) | bytes[PayloadBytes + 1]);
    if (check != Crc16(Version, bytes, PayloadBytes)) return {{}, RecipeFault::NotACode};
    const int pattern = bytes[12];
    if (pattern > PatternCount) return {{}, RecipeFault::NotACode};

    SlimeRecipe recipe{.force = Get16(bytes, 0, FeelScale),
                       .springForce = Get16(bytes, 2, FeelScale),
                       .damping = Get16(bytes, 4, FeelScale),
                       .bumpiness = Get16(bytes, 6, FeelScale),
                       .look = std::nullopt};
    if (pattern > 0)
        recipe.look = SlimeLook{.hue = std::min(Get16(bytes, 8, LookScale), 1.0f),
                                .lightness = std::min(Get16(bytes, 10, LookScale), 1.0f),
                                .pattern = static_cast<engine::SurfacePattern>(pattern - 1)};
    return {recipe, RecipeFault::None};
}
