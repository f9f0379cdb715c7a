#include "engine/portable/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros beyond the first digit
    int exponent = 0;    // of the first digit
};

// printf's %e is correctly rounded, so the first precision whose text reads back exactly gives the
// shortest digits; the nearest decimal of that length lies closest to the value and so reads back if any does.
template <typename T, typename Read>
Decimal ShortestDigits(T value, int maxDigits, Read read) {
    char text[48];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == maxDigits || read(text) == value) break;
    }
    Decimal decimal;
    const char* at = text;
    if (*at == '-') {
        decimal.negative = true;
        ++at;
    }
    for (; *at != 'e'; ++at)
        if (*at != '.') decimal.digits += *at;
    decimal.exponent = std::atoi(at + 1);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
    return decimal;
}

// A whole number in fixed layout is its exact value, as printf's %.0f writes it ("-222223456", not the
// shortest digits padded with zeros).
std::string Fixed(const Decimal& d, double value) {
    const int count = static_cast<int>(d.digits.size());
    std::string text = d.negative ? "-" : "";
    if (d.exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 >= count) {
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    const auto split = static_cast<std::size_t>(d.exponent + 1);
    return text + d.digits.substr(0, split) + "." + d.digits.substr(split);
}

std::string Scientific(const Decimal& d) {
    std::string text = d.negative ? "-" : "";
    text += d.digits[0];
    if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
    const int magnitude = std::abs(d.exponent);
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

template <typename T, typename Read>
std::string Shortest(T value, int maxDigits, Read read) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const Decimal decimal = ShortestDigits(value, maxDigits, read);
    std::string fixed = Fixed(decimal, static_cast<double>(value)), scientific = Scientific(decimal);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

bool IsPlainDecimal(std::string_view text) {
    if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
    return true;
}

template <typename T, typename Read>
bool ParseDecimal(std::string_view text, T& value, Read read) {
    if (!IsPlainDecimal(text)) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const T parsed = read(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (errno == ERANGE && std::isinf(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

std::string ShortestText(double value) {
    return Shortest(value, 17, [](const char* text) { return std::strtod(text, nullptr); });
}

std::string ShortestText(float value) {
    return Shortest(value, 9, [](const char* text) { return std::strtof(text, nullptr); });
}

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    return std::strtod(ShortestText(value).c_str(), nullptr);
}

bool ParseNumber(std::string_view text, double& value) { return ParseDecimal(text, value, std::strtod); }

bool ParseNumber(std::string_view text, float& value) { return ParseDecimal(text, value, std::strtof); }

}  // namespace engine
