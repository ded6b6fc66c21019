/*
 * Backs Console with the standard streams unchanged.
 */
#include "tools/vantrel-cfg/Console.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

struct Console::Platform
{
};

Console::Console() = default;
Console::~Console() = default;

std::ostream& Console::Out()
{
    return std::cout;
}

std::ostream& Console::Err()
{
    return std::cerr;
}

TerminalStyle Console::Style() const
{
    // NO_COLOR turns styling off even when its value is empty; redirected output is unstyled too.
    return TerminalStyle{std::getenv("NO_COLOR") == nullptr && isatty(fileno(stdout)) != 0};
}

void Console::KeepWindowOpen() {}
