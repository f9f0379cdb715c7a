#include "game/store/SlimeRecipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::string_view Prefix = "SQ";
constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Four feel values and hue and lightness as 16 bits each, the pattern byte, and the 16-bit check.
constexpr std::size_t PayloadBytes = 13;
constexpr std::size_t CodeBytes = PayloadBytes + 2;
constexpr std::size_t CodeCharacters = CodeBytes * 8 / 5;
constexpr std::size_t GroupLength = 4;
constexpr float FeelScale = 100.0f;
constexpr float LookScale = 10000.0f;
// The pattern byte: 0 keeps the designer's look, 1 + the pattern's number for a look of one's own. Patterns only
// ever join at the end, so a code written before keeps reading as it did.
constexpr int PatternCount = 8;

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

// The length of the separator at the start of the text, 0 when there is none: hyphens and white space, the
// non-breaking spaces (UTF-8) that a chat or a word processor puts between groups among them.
std::size_t SeparatorAt(std::string_view text) {
    if (text.empty()) return 0;
    const char c = text[0];
    if (c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r') return 1;
    for (const std::string_view space : {std::string_view("\xC2\xA0"), std::string_view("\xE2\x80\xAF")})
        if (text.starts_with(space)) return space.size();
    return 0;
}

bool IsAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || ((c & ~0x20) >= 'A' && (c & ~0x20) <= 'Z'); }
bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

// Where the code starts in pasted text ("Slime code: SQ1-..."): the prefix at the start of a word, followed by
// its version's first digit.
std::optional<std::size_t> FindPrefix(std::string_view text) {
    for (std::size_t at = 0; at + Prefix.size() < text.size(); ++at) {
        if (at > 0 && IsAsciiAlphanumeric(text[at - 1])) continue;
        if ((text[at] & ~0x20) == Prefix[0] && (text[at + 1] & ~0x20) == Prefix[1] && IsDecimal(text[at + 2]))
            return at;
    }
    return std::nullopt;
}

// The code's groups after the prefix, up to what ends it: anything but letters, digits and separators (a full
// stop), or a group past the code's length after a whole code (the words after it). A group that runs past
// the length is part of the code, which then has a character too many.
std::vector<std::string_view> GroupsOf(std::string_view text) {
    std::vector<std::string_view> groups;
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::size_t separator = SeparatorAt(text.substr(at))) {
            at += separator;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsAsciiAlphanumeric(text[end])) ++end;
        if (end == at) break;
        if (!groups.empty() && characters >= CodeCharacters) break;
        groups.push_back(text.substr(at, end - at));
        characters += end - at;
        at = end;
    }
    return groups;
}

struct SplitCode {
    long version = 0;
    std::string digits;
};

// The version is the digits of the first group when it is all digits (the code as written, "SQ1-0KH1-..."); a
// code typed without separators carries its characters right after the version, which is then what comes
// before them (or its first digit, when the code is cut short).
std::optional<SplitCode> Split(std::string_view text) {
    const std::vector<std::string_view> groups = GroupsOf(text);
    if (groups.empty()) return std::nullopt;
    std::string_view first = groups[0];
    std::size_t versionLength = first.size();
    if (!std::all_of(first.begin(), first.end(), IsDecimal))
        versionLength = first.size() > CodeCharacters ? first.size() - CodeCharacters : 1;
    SplitCode split;
    for (std::size_t i = 0; i < versionLength; ++i) {
        if (!IsDecimal(first[i])) return std::nullopt;
        split.version = std::min(split.version * 10 + (first[i] - '0'), 1000000L);
    }
    split.digits = std::string(first.substr(versionLength));
    for (std::size_t i = 1; i < groups.size(); ++i) split.digits += groups[i];
    return split;
}

}  // namespace

std::string SlimeRecipe::Encode() const {
    Bytes bytes;
    const float feelHigh = 65535.0f / FeelScale;
    for (const float value : {force, springForce, damping, bumpiness}) Put16(bytes, value, FeelScale, feelHigh);
    Put16(bytes, look ? look->hue : 0.0f, LookScale, 1.0f);
    Put16(bytes, look ? look->lightness : 0.0f, LookScale, 1.0f);
    bytes.push_back(static_cast<std::uint8_t>(look ? 1 + static_cast<int>(look->pattern) : 0));
    const std::uint16_t check = Crc16(Version, bytes, bytes.size());
    bytes.push_back(static_cast<std::uint8_t>(check >> 8));
    bytes.push_back(static_cast<std::uint8_t>(check & 0xFF));

    const std::string digits = ToBase32(bytes);
    std::string code = std::string(Prefix) + std::to_string(Version);
    for (std::size_t at = 0; at < digits.size(); at += GroupLength) code.append("-").append(digits, at, GroupLength);
    return code;
}

DecodedRecipe SlimeRecipe::Decode(std::string_view code) {
    const std::optional<std::size_t> start = FindPrefix(code);
    if (!start) return {{}, RecipeFault::NotACode};
    const std::optional<SplitCode> split = Split(code.substr(*start + Prefix.size()));
    if (!split || split->version < 1) return {{}, RecipeFault::NotACode};
    if (split->version > Version) return {{}, RecipeFault::NewerVersion};

    const std::string& digits = split->digits;
    Bytes bytes;
    if (!FromBase32(digits, bytes)) return {{}, RecipeFault::NotACode};
    if (digits.size() < CodeCharacters) return {{}, RecipeFault::Incomplete};
    if (digits.size() > CodeCharacters) return {{}, RecipeFault::NotACode};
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
