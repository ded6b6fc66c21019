#pragma once

#include <cstddef>
#include <string_view>

// The settings file's numbers: an optional sign, digits with an optional
// fractional part after a full stop (".5" and "5." count, "." does not), and
// an optional exponent (e or E, an optional sign, at least one digit). No
// words for infinity or not-a-number, no hexadecimal, no decimal comma.

// A digit of such a number: ASCII 0 to 9 only, whatever the locale.
constexpr bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of text that is such a number; 0 when text
// does not begin with one. An "e" without digits after it is not part of the
// number, so "1e+" gives 1.
std::size_t DecimalNumberLength(std::string_view text) noexcept;

// The single-precision value nearest to the decimal number, ties to even,
// rounded once straight from the digits however many there are. A number
// beyond the single-precision range gives an infinity of its sign; one below
// it gives a subnormal or a zero of its sign. number must be a whole match of
// DecimalNumberLength.
float DecimalToFloat(std::string_view number) noexcept;
