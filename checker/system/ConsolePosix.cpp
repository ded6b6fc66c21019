/*
 * Passes std::cout and std::cerr straight through, with colour only on a terminal.
 */
#include "checker/system/Console.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

struct Console::Platform
{
};

Console::Console() : out(&std::cout), err(&std::cerr), colour(isatty(fileno(stdout)) != 0) {}
Console::~Console() = default;
