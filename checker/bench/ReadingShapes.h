#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Settings files that grow in one direction: one line ever longer, or ever
// more lines, each made to reach a different part of the checker. The
// benchmark and the work count run the checker over the same shapes.

struct ReadingShape
{
    std::string_view name;
    std::string_view head;   // once, at the start
    std::string_view repeat; // as often as the size asks
    std::string_view tail;   // once, at the end
};

inline constexpr std::array<ReadingShape, 14> readingShapes = {{
    {"repeated_settings", "", "Forward_Speed 7 ", "\n"},
    {"listed_settings", "", "Forward_Speed 7, ", "\n"},
    {"numbers_after_a_key", "Forward_Speed", " 1", "\n"},
    {"one_word", "", "x", "\n"},
    {"remarks", "Forward_Speed 7", " # Falling_Speed 2", "\n"},
    {"carriage_returns", "", "Forward_Speed 2\r", "\n"},
    {"spaces_from_the_web", "Forward_Speed", "\xC2\xA0", "6\n"},
    {"quotes", "Forward_Speed \"", "'", "7\n"},
    {"slashes", "", "/", "Forward_Speed 2\n"},
    {"settings_on_lines", "", "Forward_Speed 7\n", ""},
    {"unknown_keys_on_lines", "", "foo 1\n", ""},
    {"nul_tail", "Forward_Speed 6\n", std::string_view("\0", 1), ""},
    {"control_bytes", "MZ", "\x01\x02", ""},
    {"invisible_characters", "Forward_Speed", "\xE2\x80\x8B", " 2\n"},
}};

// The shape's bytes, its repeated part taken as often as fits in about size
// bytes.
inline std::string ShapeBytes(const ReadingShape& shape, std::size_t size)
{
    std::string bytes(shape.head);
    for (std::size_t i = 0; i < size / shape.repeat.size(); ++i)
    {
        bytes += shape.repeat;
    }
    bytes += shape.tail;
    return bytes;
}
