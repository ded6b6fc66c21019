#pragma once

#include <string>
#include <string_view>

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

    std::string Paint(std::string_view text, Colour colour) const;
};
