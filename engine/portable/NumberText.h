#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Number text for files, summaries and the command line, written and read the same way on every toolchain
// the project builds with (the web build's standard library has no floating-point to_chars/from_chars).

// The shortest decimal text that reads back as exactly this value, in the plain layout to_chars uses: fixed
// or scientific, whichever is shorter, fixed on a tie ("0.002", "1e+20", "-0"). A float gets the digits of
// the float, not of its widened double. Values that are not finite are "inf", "-inf" and "nan".
std::string ShortestText(double value);
std::string ShortestText(float value);

// The double nearest to ShortestText(value): what a reader of the float's shortest text gets, so that a
// JSON library that works in doubles prints 0.002f as 0.002.
double ShortestDouble(float value);

// The whole text as a plain decimal number: an optional '-', digits with an optional fraction and exponent.
// No leading space or '+', no hex, infinity or nan; false when the value is out of range.
bool ParseNumber(std::string_view text, double& value);
bool ParseNumber(std::string_view text, float& value);

template <std::integral T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace engine
