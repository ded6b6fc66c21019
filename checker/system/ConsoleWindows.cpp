#include "checker/system/Console.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <streambuf>
#include <string>
#include <windows.h>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace
{

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// UTF-8 text to a console as wide characters, a line at a time, so that a
// character is never split between two writes.
class WideConsoleBuffer : public std::streambuf
{
  public:
    explicit WideConsoleBuffer(HANDLE console) : console(console) {}
    ~WideConsoleBuffer() override { sync(); }

  protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof())
        {
            pending += traits_type::to_char_type(c);
            if (c == '\n')
            {
                sync();
            }
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        if (!pending.empty())
        {
            const int size = static_cast<int>(pending.size());
            const int wide = MultiByteToWideChar(CP_UTF8, 0, pending.data(), size, nullptr, 0);
            std::wstring text(static_cast<std::size_t>(wide), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, pending.data(), size, text.data(), wide);
            DWORD written = 0;
            WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            pending.clear();
        }
        return 0;
    }

  private:
    HANDLE console;
    std::string pending;
};

// Writes an escape sequence to a screen buffer of its own, never shown: a
// console that interprets it leaves the cursor where it was, one that prints
// it as text moves the cursor along.
bool InterpretsEscapeSequences()
{
    const HANDLE probe = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                   CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    constexpr wchar_t reset[] = L"\x1b[0m";
    DWORD mode = 0;
    DWORD written = 0;
    CONSOLE_SCREEN_BUFFER_INFO after{};
    const bool interprets =
        GetConsoleMode(probe, &mode) &&
        SetConsoleMode(probe, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
        SetConsoleCursorPosition(probe, COORD{0, 0}) &&
        WriteConsoleW(probe, reset, static_cast<DWORD>(std::size(reset) - 1), &written, nullptr) &&
        GetConsoleScreenBufferInfo(probe, &after) && after.dwCursorPosition.X == 0;
    CloseHandle(probe);
    return interprets;
}

// Wine run from a Unix terminal keeps its console out of sight and passes
// what is written to the terminal unchanged. Only Wine's ntdll has
// wine_get_version.
bool IsWineConsoleOnUnixTerminal()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    const HWND window = GetConsoleWindow();
    return wine && (window == nullptr || !IsWindowVisible(window));
}

// A console stream, or the standard one when the handle is a pipe or a file.
struct Channel
{
    Channel(DWORD which, std::ostream& standard)
        : handle(GetStdHandle(which)),
          buffer(IsConsole(handle) ? std::make_unique<WideConsoleBuffer>(handle) : nullptr),
          stream(buffer ? buffer.get() : standard.rdbuf())
    {
    }

    HANDLE handle;
    std::unique_ptr<WideConsoleBuffer> buffer;
    std::ostream stream;
};

} // namespace

struct Console::Platform
{
    Channel out{STD_OUTPUT_HANDLE, std::cout};
    Channel err{STD_ERROR_HANDLE, std::cerr};
    std::optional<DWORD> modeToRestore;
};

Console::Console()
    : platform(std::make_unique<Platform>()), out(&platform->out.stream), err(&platform->err.stream)
{
    // Older consoles print escape sequences as text and refuse the mode that
    // interprets them; Wine's console window takes the mode and still prints
    // them as text. Colour only when the console interprets them, tried out
    // of sight, or when it is Wine's console for a Unix terminal, which hands
    // them on to the terminal.
    const HANDLE out = platform->out.handle;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode) &&
        SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
    {
        platform->modeToRestore = mode;
        colour = InterpretsEscapeSequences() || IsWineConsoleOnUnixTerminal();
    }
}

Console::~Console()
{
    // A console shared with a command prompt lists the prompt too.
    DWORD processes[2] = {};
    if (GetConsoleProcessList(processes, 2) == 1 && IsConsole(GetStdHandle(STD_INPUT_HANDLE)))
    {
        Out() << "\nPress Enter to close this window.\n";
        Out().flush();
        std::string line;
        std::getline(std::cin, line);
    }
    platform->out.stream.flush();
    platform->err.stream.flush();
    if (platform->modeToRestore)
    {
        SetConsoleMode(platform->out.handle, *platform->modeToRestore);
    }
}
