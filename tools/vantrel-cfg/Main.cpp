/*
 * Collects the command line, parses it and runs the resulting command, whose status becomes the
 * exit code. Both entry points drop the program name and pass the rest to Run. There a parse error
 * or a standard exception becomes a message and exitCannotRun.
 */
#include "tools/vantrel-cfg/Arguments.h"
#include "tools/vantrel-cfg/Commands.h"
#include "tools/vantrel-cfg/Console.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace
{

int Run(const std::vector<std::string>& arguments)
{
    // Declared outside the try block so that the handler can still print through it.
    Console console;
    try
    {
        // These views borrow the caller's strings, which outlive the call.
        const std::vector<std::string_view> args(arguments.begin(), arguments.end());
        const ParsedArguments parsed = ParseArguments(args);
        if (!parsed.arguments)
        {
            console.Err() << "vantrel-cfg: " << parsed.error << "\n"
                          << "Run 'vantrel-cfg --help' for how to use it.\n";
            return exitCannotRun;
        }
        const int status =
            RunCommand(*parsed.arguments, console.Out(), console.Err(), console.Style());
        // Reached only after a command has run; a parse error returns without waiting.
        if (args.empty() && console.OwnsItsWindow())
        {
            console.WaitForEnter();
        }
        return status;
    }
    catch (const std::exception& e)
    {
        console.Err() << "vantrel-cfg: " << e.what() << "\n";
        return exitCannotRun;
    }
}

} // namespace

#ifdef _WIN32
// Wide arguments, so that a path with any character in it arrives whole; the
// tool works in UTF-8 from here on.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
    {
        // Length -1 makes the size count the closing NUL: "ab" gives 3, so the string holds 2
        // characters.
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(argument));
    }
    return Run(arguments);
}
#else
int main(int argc, char** argv)
{
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
