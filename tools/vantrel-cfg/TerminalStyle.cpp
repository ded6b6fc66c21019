/*
 * Wraps text in the ANSI escape sequence for a colour and a closing reset, or returns a plain copy
 * while the colour flag is off, so callers can paint unconditionally.
 */
#include "tools/vantrel-cfg/TerminalStyle.h"

std::string TerminalStyle::Paint(std::string_view text, Colour which) const
{
    if (!colour)
    {
        return std::string(text);
    }
    const char* start = "";
    switch (which)
    {
    case Colour::Red:
        start = "\x1b[31m";
        break;
    case Colour::Yellow:
        start = "\x1b[33m";
        break;
    case Colour::Green:
        start = "\x1b[32m";
        break;
    case Colour::Cyan:
        start = "\x1b[36m";
        break;
    case Colour::Bold:
        start = "\x1b[1m";
        break;
    }
    return start + std::string(text) + "\x1b[0m";
}
