#include "tools/vantrel-cfg/NumberText.h"

#include <charconv>
#include <cmath>

std::string NumberText(float value)
{
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string PlayerNumberText(float value)
{
    if (std::isnan(value))
    {
        return "not a number";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value))
    {
        return sign + "infinity";
    }
    if (value == 0.0f)
    {
        return "0";
    }
    // The shortest digits that read back as the value, laid out without an
    // exponent: 1e11f is "100000000000", not the "99999997952" it holds.
    char text[32];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    const std::string_view scientific(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t e = scientific.find('e');
    std::string digits(scientific.substr(0, e));
    std::erase(digits, '.');
    int exponent = 0;
    // from_chars takes a minus sign but no plus.
    const std::size_t exponentStart = scientific[e + 1] == '+' ? e + 2 : e + 1;
    std::from_chars(scientific.data() + exponentStart, scientific.data() + scientific.size(),
                    exponent);
    // Past these a number is more digits than a player can count at a glance.
    constexpr int longest = 12;
    constexpr int smallest = -4;
    if (exponent >= longest)
    {
        return (sign.empty() ? "a " : "minus a ") + std::to_string(exponent + 1) + "-digit number";
    }
    if (exponent < smallest)
    {
        return "nearly 0";
    }
    if (exponent < 0)
    {
        return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
    {
        return sign + digits + std::string(whole - digits.size(), '0');
    }
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

bool WrittenAsNonZero(std::string_view number)
{
    const std::string_view digits = number.substr(0, number.find_first_of("eE"));
    return digits.find_first_of("123456789") != std::string_view::npos;
}
