#include "detour/MemoryBackend.h"

#include <windows.h>

namespace
{

DWORD NativeProtection(PageAccess access)
{
    switch (access)
    {
    case PageAccess::ReadWrite:
        return PAGE_READWRITE;
    case PageAccess::ReadExecute:
        return PAGE_EXECUTE_READ;
    case PageAccess::ReadWriteExecute:
        return PAGE_EXECUTE_READWRITE;
    }
    return PAGE_NOACCESS;
}

class WindowsMemoryBackend final : public MemoryBackend
{
  public:
    std::size_t PageSize() override
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
    }

    void* AllocatePage() override
    {
        return VirtualAlloc(nullptr, PageSize(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }

    void FreePage(void* page) override { VirtualFree(page, 0, MEM_RELEASE); }

    bool Protect(void* address, std::size_t size, PageAccess access,
                 SavedProtection* previous) override
    {
        DWORD old = 0;
        if (!VirtualProtect(address, size, NativeProtection(access), &old))
            return false;
        if (previous != nullptr)
            previous->native = old;
        return true;
    }

    bool Restore(void* address, std::size_t size, SavedProtection previous) override
    {
        DWORD old = 0;
        return VirtualProtect(address, size, previous.native, &old) != 0;
    }

    bool FlushInstructionCache(const void* address, std::size_t size) override
    {
        return ::FlushInstructionCache(GetCurrentProcess(), address, size) != 0;
    }
};

} // namespace

MemoryBackend& SystemMemoryBackend()
{
    static WindowsMemoryBackend backend;
    return backend;
}
