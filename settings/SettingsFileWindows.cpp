#include "settings/SettingsFileWindows.h"
#include "settings/ModulePath.h"
#include "settings/PluginSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPath.h"

// The settings file through the Windows file API and the process heap: the
// plug-in carries no C runtime of its own. The plug-in's own file is found
// through the path of the module that holds this code.

namespace
{

class WindowsFileSource
{
  public:
    explicit WindowsFileSource(HANDLE file) noexcept : file(file) {}

    SourceRead Read(char* into, std::size_t capacity) noexcept
    {
        // ReadFile takes a 32-bit count; the splitter asks again for the rest.
        constexpr std::size_t largestRead = std::size_t{1} << 30;
        const DWORD wanted = static_cast<DWORD>(capacity < largestRead ? capacity : largestRead);
        DWORD size = 0;
        const bool failed = ReadFile(file, into, wanted, &size, nullptr) == FALSE;
        return {size, failed};
    }

  private:
    HANDLE file;
};

class ProcessHeapMemory
{
  public:
    char* Resize(char* block, std::size_t size) noexcept
    {
        void* resized =
            block == nullptr ? HeapAlloc(heap, 0, size) : HeapReAlloc(heap, 0, block, size);
        return static_cast<char*>(resized);
    }
    void Free(char* block) noexcept { HeapFree(heap, 0, block); }

  private:
    HANDLE heap = GetProcessHeap();
};

} // namespace

bool ReadOpenedSettingsFile(HANDLE file, GlideSettings& settings) noexcept
{
    if (file == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    WindowsFileSource source(file);
    ProcessHeapMemory memory;
    ApplySettingsFrom(source, memory, settings);
    CloseHandle(file);
    return true;
}

namespace
{

bool ReadWide(const wchar_t* path, GlideSettings& settings) noexcept
{
    return path != nullptr &&
           ReadOpenedSettingsFile(CreateFileW(path, GENERIC_READ, settingsFileSharing, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                                  settings);
}

} // namespace

void LoadGlideSettings() noexcept
{
    // A file that cannot be opened leaves the defaults, silently. Room for any
    // path the module can have, from the heap rather than 64 KiB of the host's
    // stack.
    const HANDLE heap = GetProcessHeap();
    auto* path = static_cast<wchar_t*>(HeapAlloc(heap, 0, longestModulePath * sizeof(wchar_t)));
    if (path == nullptr)
    {
        // Without that room the module's path cannot be had.
        wchar_t fallback[MAX_PATH];
        ReadWide(GlideSettingsPathBeside(nullptr, 0, fallback, MAX_PATH), glideSettings);
        return;
    }
    const std::size_t length =
        ModulePathOf(reinterpret_cast<const void*>(&LoadGlideSettings), path, longestModulePath);
    // The module's path becomes the settings file's path in place; a length of
    // 0 leaves the fallback.
    ReadWide(GlideSettingsPathBeside(path, length, path, longestModulePath), glideSettings);
    HeapFree(heap, 0, path);
}
