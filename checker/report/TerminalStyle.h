#pragma once

#include <string>
#include <string_view>

// The escape codes that start each colour the tool paints in.
namespace Colour
{
inline constexpr std::string_view Red = "\x1b[31m";
inline constexpr std::string_view Yellow = "\x1b[33m";
inline constexpr std::string_view Green = "\x1b[32m";
inline constexpr std::string_view Cyan = "\x1b[36m";
inline constexpr std::string_view Bold = "\x1b[1m";
} // namespace Colour

// Colour for a terminal, plain text for a pipe or a file, so that what the
// tool prints can be pasted into a forum post or compared by a test.
struct TerminalStyle
{
    bool colour = false;

    std::string Paint(std::string_view text, std::string_view colourStart) const
    {
        return colour ? std::string(colourStart) + std::string(text) + "\x1b[0m"
                      : std::string(text);
    }
};
