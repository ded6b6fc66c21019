#include "checker/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

std::string NumberText(float value)
{
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    std::string shortest(text, result.ptr);
    // The exponent as a settings file writes it: "1e-7", not "1e-07".
    const std::size_t e = shortest.find('e');
    if (e != std::string::npos)
    {
        const std::size_t digits = shortest.find_first_not_of("+-0", e + 1);
        const bool negative = shortest[e + 1] == '-';
        shortest = shortest.substr(0, e + 1) + (negative ? "-" : "") + shortest.substr(digits);
    }
    return shortest;
}

std::string PlayerNumberText(float value)
{
    if (std::isnan(value))
    {
        return "not a number";
    }
    const std::string sign = std::signbit(value) && value != 0.0f ? "-" : "";
    // Past these a number is more digits, or zeros, than a player can count
    // at a glance.
    constexpr int longest = 12;
    const float size = std::fabs(value);
    if (std::isinf(value) || size < 1e-4f)
    {
        return std::isinf(value) ? sign + "infinity" : value == 0.0f ? "0" : "nearly 0";
    }
    // The shortest digits that read back, without the exponent: 1e11f is
    // "100000000000", not the "99999997952" it holds.
    const std::string shortest = NumberText(size);
    const std::size_t e = shortest.find('e');
    if (e == std::string::npos)
    {
        return sign + shortest;
    }
    const int exponent = std::atoi(shortest.c_str() + e + 1);
    if (exponent >= longest)
    {
        return (sign.empty() ? "a " : "minus a ") + std::to_string(exponent + 1) + "-digit number";
    }
    char text[32];
    const std::to_chars_result result = std::to_chars(
        text, text + sizeof text, std::strtod(shortest.c_str(), nullptr), std::chars_format::fixed);
    return sign + std::string(text, result.ptr);
}

bool WrittenAsNonZero(std::string_view number)
{
    const std::string_view digits = number.substr(0, number.find_first_of("eE"));
    return digits.find_first_of("123456789") != std::string_view::npos;
}
