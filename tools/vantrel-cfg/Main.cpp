#include "tools/vantrel-cfg/Arguments.h"
#include "tools/vantrel-cfg/Commands.h"
#include "tools/vantrel-cfg/TerminalStyle.h"

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    try
    {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        const ParsedArguments parsed = ParseArguments(args);
        if (!parsed.arguments)
        {
            std::cerr << "vantrel-cfg: " << parsed.error << "\n"
                      << "Run 'vantrel-cfg --help' for how to use it.\n";
            return 2;
        }
        return RunCommand(*parsed.arguments, std::cout, std::cerr, StyleForStandardOutput());
    }
    catch (const std::exception& e)
    {
        std::cerr << "vantrel-cfg: " << e.what() << "\n";
        return 2;
    }
}
