#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Enums whose members have a text form, written once: the member list given to the macro both declares the
// enum and, parsed at compile time, becomes its table of names. Values are decimal literals or left out
// (one more than the member before, as the language counts).
//
//   SQUISH_ENUM(StoreEvent, ItemHasBeenSelected = 1, RateComplited = 9)
//
// Inside a class, SQUISH_CLASS_ENUM does the same; the table is a hidden friend found through the enum.

namespace engine {

struct EnumMember {
    std::string_view name;
    std::int32_t value;
};

namespace detail {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsIdentifierChar(char c) {
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

constexpr std::size_t CountEnumMembers(std::string_view list) {
    std::size_t count = Trim(list).empty() ? 0 : 1;
    for (char c : list)
        if (c == ',') ++count;
    if (!Trim(list).empty() && Trim(list).back() == ',') --count;
    return count;
}

// A malformed member list stops compilation here: a throw is not allowed in a constant expression.
constexpr std::int32_t ParseDecimal(std::string_view text) {
    text = Trim(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text = Trim(text.substr(1));
    if (text.empty()) throw "enum value is not a decimal literal";
    std::int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) throw "enum value is not a decimal literal";
        value = value * 10 + (c - '0');
        if (value > INT32_MAX + std::int64_t{negative}) throw "enum value does not fit 32 bits";
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

template <std::size_t N>
constexpr std::array<EnumMember, N> ParseEnumMembers(std::string_view list) {
    std::array<EnumMember, N> members{};
    std::int32_t next = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = list.find(',');
        const std::string_view item = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        std::size_t nameLength = 0;
        while (nameLength < item.size() && IsIdentifierChar(item[nameLength])) ++nameLength;
        if (nameLength == 0) throw "enum member without a name";
        const std::string_view rest = Trim(item.substr(nameLength));
        if (!rest.empty() && rest.front() != '=') throw "enum member is not 'Name' or 'Name = value'";
        const std::int32_t value = rest.empty() ? next : ParseDecimal(rest.substr(1));
        members[i] = {item.substr(0, nameLength), value};
        next = value + 1;
    }
    return members;
}

template <typename E>
inline constexpr auto membersOf = SquishEnumMembers(E{});

}  // namespace detail

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    SquishEnumMembers(E{});
};

// Every member in declaration order.
template <NamedEnum E>
constexpr std::span<const EnumMember> EnumMembers() {
    return detail::membersOf<E>;
}

// The member's name as declared; empty for a value that names no member.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const EnumMember& member : EnumMembers<E>())
        if (member.value == static_cast<std::int32_t>(value)) return member.name;
    return {};
}

// The text form as the platform gives it: the name, or the number for a value that names no member.
template <NamedEnum E>
std::string EnumToString(E value) {
    const std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(value)) : std::string(name);
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumMember& member : EnumMembers<E>())
        if (member.name == name) return static_cast<E>(member.value);
    return std::nullopt;
}

}  // namespace engine

#define SQUISH_ENUM_TABLE_(Name, ...)                                                              \
    constexpr auto SquishEnumMembers(Name) {                                                       \
        constexpr std::string_view list = #__VA_ARGS__;                                            \
        return ::engine::detail::ParseEnumMembers<::engine::detail::CountEnumMembers(list)>(list); \
    }

#define SQUISH_ENUM(Name, ...)                      \
    enum class Name : std::int32_t { __VA_ARGS__ }; \
    [[maybe_unused]] SQUISH_ENUM_TABLE_(Name, __VA_ARGS__)

#define SQUISH_CLASS_ENUM(Name, ...)                \
    enum class Name : std::int32_t { __VA_ARGS__ }; \
    friend SQUISH_ENUM_TABLE_(Name, __VA_ARGS__)
