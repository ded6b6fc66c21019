/*
 * Starts the program: each platform's entry point turns its arguments into UTF-8 strings for Run,
 * which parses them, gathers the folders a search may start from and hands both to RunCommand. Bad
 * arguments and exceptions end in a message and exitCannotRun.
 */
#include "checker/cli/Arguments.h"
#include "checker/cli/Commands.h"
#include "checker/cli/StartingFolders.h"
#include "checker/report/ScreenLines.h"
#include "checker/report/Verdict.h"
#include "checker/system/Console.h"
#include "checker/system/FilePath.h"
#include "checker/system/SystemFolders.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "settings/ModulePath.h"
#include "settings/SettingsPath.h"

#include <windows.h>
#endif

namespace
{

// The folder the program itself is in: a checker double-clicked inside the
// game finds the game's folder from there.
std::optional<std::filesystem::path> ProgramFolder()
{
#ifdef _WIN32
    // Found as the plug-in finds its DLL's: the module that holds this code.
    std::wstring path(longestModulePath, L'\0');
    // Cuts the buffer to the length returned; a length of zero leaves it empty, which counts as no
    // known folder.
    path.resize(
        ModulePathOf(reinterpret_cast<const void*>(&ProgramFolder), path.data(), path.size()));
    return path.empty() ? std::nullopt : std::optional(std::filesystem::path(path).parent_path());
#else
    std::error_code ec;
    // On Linux this link leads to the running program; where it cannot be read, the folder stays
    // unknown.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::nullopt : std::optional(program.parent_path());
#endif
}

// Handed to ParseArguments as its way to ask what is on the disk under a name.
PathKind KindOfPath(std::string_view name)
{
    const std::filesystem::path path = PathFromUtf8(name);
    return IsFile(path) ? PathKind::File : IsFolder(path) ? PathKind::Folder : PathKind::None;
}

int Run(const std::vector<std::string>& arguments)
{
    // Outside the try block, so that the handler can still print through it.
    Console console;
    try
    {
        const std::vector<std::string_view> args(arguments.begin(), arguments.end());
        const ParsedArguments parsed = ParseArguments(args, KindOfPath);
        if (!parsed.arguments)
        {
            PrintError(console.Err(), parsed.error);
            console.Err() << "Run 'vantrel-cfg --help' for how to use it.\n";
            return exitCannotRun;
        }
        // current_path throws when the working directory cannot be had; the handler below reports
        // that like any other failure.
        const StartingFolders start{std::filesystem::current_path(), ProgramFolder(),
                                    DocumentsFolder(), LocalAppDataFolder()};
        return RunCommand(*parsed.arguments, start, console.Out(), console.Err(), console.Style());
    }
    catch (const std::exception& e)
    {
        PrintError(console.Err(), e.what());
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
        // A length of -1 makes the size count the closing zero: "abc" gives 4, so the string gets
        // 3 characters and the second call puts the zero on the string's own terminator. A size of
        // 0 means failure and leaves an empty argument.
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
