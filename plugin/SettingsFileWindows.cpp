#include "settings/SettingsApply.h"
#include "settings/SettingsFile.h"

#include <windows.h>

// The settings file through the Windows file API and the process heap: the
// plug-in carries no C runtime of its own.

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

bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept
{
    if (path == nullptr)
    {
        return false;
    }
    // Read access only, sharing reading and writing with everyone; never
    // created when missing.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
