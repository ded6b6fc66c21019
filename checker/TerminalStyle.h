#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// In the order of their escape codes in TerminalStyle::Paint.
enum class Colour
{
    Red,
    Yellow,
    Green,
    Cyan,
    Bold,
};

// Colour for a terminal, plain text for a pipe or a file, so that what the
// tool prints can be pasted into a forum post or compared by a test.
struct TerminalStyle
{
    bool colour = false;

    std::string Paint(std::string_view text, Colour which) const
    {
        constexpr std::array<std::string_view, 5> starts = {"\x1b[31m", "\x1b[33m", "\x1b[32m",
                                                            "\x1b[36m", "\x1b[1m"};
        const std::string plain(text);
        return colour ? std::string(starts[static_cast<std::size_t>(which)]) + plain + "\x1b[0m"
                      : plain;
    }
};
