// Runs a program in this console and then writes what the console shows to a
// file, so that a test can read a console window that nobody looks at.
//
//   ConsoleScreenReader OUTPUT PROGRAM [ARGUMENTS...]
//
// Before the program it writes a line of its own in green with the mode that
// interprets escape sequences set, so the file also shows whether this
// console prints them as text. OUTPUT holds the program's exit status on its
// first line, then the console's lines, as UTF-8.
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace
{

std::string Utf8Of(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

std::wstring Quoted(const std::wstring& argument)
{
    return argument.find_first_of(L" \t") == std::wstring::npos ? argument
                                                                : L"\"" + argument + L"\"";
}

// The console's lines from the top to the cursor, without trailing blanks.
std::wstring ScreenText(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info))
    {
        return L"(no console)\n";
    }
    std::wstring text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row)
    {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += line + L"\n";
    }
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
    {
        std::fputs("usage: ConsoleScreenReader OUTPUT PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    GetConsoleMode(console, &mode);
    SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    constexpr wchar_t green[] = L"\x1b[32mgreen\x1b[0m\r\n";
    DWORD written = 0;
    WriteConsoleW(console, green, static_cast<DWORD>(std::size(green) - 1), &written, nullptr);
    SetConsoleMode(console, mode);

    std::wstring commandLine = Quoted(argv[2]);
    for (int i = 3; i < argc; ++i)
    {
        commandLine += L" " + Quoted(argv[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    DWORD status = 255;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process))
    {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    FILE* output = _wfopen(argv[1], L"wb");
    if (output == nullptr)
    {
        return 2;
    }
    const std::string text = "exit " + std::to_string(status) + "\n" + Utf8Of(ScreenText(console));
    std::fwrite(text.data(), 1, text.size(), output);
    std::fclose(output);
    return 0;
}
