#pragma once

// Two conversions of decimal text to float written by others, both correctly
// rounded, to hold the plug-in's own converter against: glibc's strtof and
// fast_float. Linux only; fast_float reads inf, nan and signs its own way, so
// only text the settings grammar accepts as a number is given to them.

#include <fast_float/fast_float.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

inline std::uint32_t StrtofBits(const std::string& number)
{
    return std::bit_cast<std::uint32_t>(std::strtof(number.c_str(), nullptr));
}

// fast_float takes no leading plus sign.
inline std::uint32_t FastFloatBits(const std::string& number)
{
    const char* first = number.data();
    const char* last = first + number.size();
    if (first != last && *first == '+')
    {
        ++first;
    }
    float value = 0.0f;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, value);
    EXPECT_EQ(result.ec, std::errc()) << number.substr(0, 80);
    EXPECT_EQ(result.ptr, last) << "fast_float stopped early in " << number.substr(0, 80);
    return std::bit_cast<std::uint32_t>(value);
}

// Both references give bits for number.
inline void ExpectReferencesGive(const std::string& number, std::uint32_t bits)
{
    EXPECT_EQ(StrtofBits(number), bits) << "strtof";
    EXPECT_EQ(FastFloatBits(number), bits) << "fast_float";
}
