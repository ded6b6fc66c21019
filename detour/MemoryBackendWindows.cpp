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

// Execute-only and no-access pages fault on a read; a guard page raises an
// exception on its first touch and then loses its guard, which is how a
// thread's stack grows, so reading one would be wrong even when it survives.
bool AllowsReading(DWORD protection)
{
    constexpr DWORD reading = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protection & reading) != 0 && (protection & PAGE_GUARD) == 0;
}

bool AllowsExecuting(DWORD protection)
{
    constexpr DWORD executing =
        PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protection & executing) != 0 && (protection & PAGE_GUARD) == 0;
}

// VirtualQuery describes one region of pages that share a state and a
// protection; a range may run over several, and each must be committed with
// a protection that allowed says yes to.
bool RangeIsCommittedWith(const void* address, std::size_t size, bool (*allowed)(DWORD))
{
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t end = begin + size;
    if (end < begin)
    {
        return false;
    }
    for (std::uintptr_t next = begin; next < end;)
    {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(reinterpret_cast<const void*>(next), &region, sizeof region) == 0 ||
            region.State != MEM_COMMIT || !allowed(region.Protect))
        {
            return false;
        }
        next = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return true;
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
        {
            return false;
        }
        if (previous != nullptr)
        {
            previous->native = old;
        }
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

    bool IsReadable(const void* address, std::size_t size) override
    {
        return RangeIsCommittedWith(address, size, &AllowsReading);
    }

    bool IsExecutable(const void* address, std::size_t size) override
    {
        return RangeIsCommittedWith(address, size, &AllowsExecuting);
    }
};

// Constant-initialised and trivially destructible: no code runs to build or
// tear it down, so the DLL needs no start-up or exit handling for it.
constinit WindowsMemoryBackend systemBackend;

} // namespace

MemoryBackend& SystemMemoryBackend()
{
    return systemBackend;
}
