#include "tools/vantrel-cfg/TerminalStyle.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
#else
#include <unistd.h>
#endif

namespace
{

bool StandardOutputIsColourTerminal()
{
#ifdef _WIN32
    if (!_isatty(_fileno(stdout)))
    {
        return false;
    }
    // Older consoles print escape sequences as text; asking for them to be
    // interpreted fails there, and then the output stays plain.
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(console, &mode) &&
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

} // namespace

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

TerminalStyle StyleForStandardOutput()
{
    return TerminalStyle{std::getenv("NO_COLOR") == nullptr && StandardOutputIsColourTerminal()};
}
