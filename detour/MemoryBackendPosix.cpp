#include "detour/MemoryBackend.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace
{

int NativeProtection(PageAccess access)
{
    switch (access)
    {
    case PageAccess::ReadWrite:
        return PROT_READ | PROT_WRITE;
    case PageAccess::ReadExecute:
        return PROT_READ | PROT_EXEC;
    case PageAccess::ReadWriteExecute:
        return PROT_READ | PROT_WRITE | PROT_EXEC;
    }
    return PROT_NONE;
}

int ProtectionFromPermissions(const char* permissions)
{
    int protection = PROT_NONE;
    if (permissions[0] == 'r')
    {
        protection |= PROT_READ;
    }
    if (permissions[1] == 'w')
    {
        protection |= PROT_WRITE;
    }
    if (permissions[2] == 'x')
    {
        protection |= PROT_EXEC;
    }
    return protection;
}

struct Mapping
{
    unsigned long long start = 0;
    unsigned long long end = 0;
    int protection = PROT_NONE;
};

// POSIX has no call that reports a page's protection, so it is read from the
// kernel's list of this process's mappings, which is in address order. visit
// is called for each mapping until it returns false; a list that cannot be
// read has none, so nothing is found and no range is readable.
template <class Visit> void ForEachMapping(Visit visit)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
    {
        return;
    }
    bool atLineStart = true;
    bool more = true;
    char line[256];
    while (more && std::fgets(line, sizeof line, maps) != nullptr)
    {
        // A line longer than the buffer (a long path) arrives in pieces; only
        // the first piece starts with the address range.
        const bool lineEnds = std::strchr(line, '\n') != nullptr;
        Mapping mapping;
        char permissions[5] = {};
        if (atLineStart &&
            std::sscanf(line, "%llx-%llx %4s", &mapping.start, &mapping.end, permissions) == 3)
        {
            mapping.protection = ProtectionFromPermissions(permissions);
            more = visit(mapping);
        }
        atLineStart = lineEnds;
    }
    std::fclose(maps);
}

bool CurrentProtection(const void* address, int* protection)
{
    const unsigned long long wanted = reinterpret_cast<std::uintptr_t>(address);
    bool found = false;
    ForEachMapping(
        [&](const Mapping& mapping)
        {
            found = mapping.start <= wanted && wanted < mapping.end;
            if (found)
            {
                *protection = mapping.protection;
            }
            return !found;
        });
    return found;
}

// Mappings with every protection bit of required must cover the range
// without a gap; the walk stops at the first gap or lacking mapping inside it.
bool RangeHasProtection(const void* address, std::size_t size, int required)
{
    const unsigned long long begin = reinterpret_cast<std::uintptr_t>(address);
    const unsigned long long end = begin + size;
    if (end < begin)
    {
        return false;
    }
    unsigned long long covered = begin;
    ForEachMapping(
        [&](const Mapping& mapping)
        {
            if (mapping.end <= covered)
            {
                return true;
            }
            if (mapping.start > covered || (mapping.protection & required) != required)
            {
                return false;
            }
            covered = mapping.end;
            return covered < end;
        });
    return covered >= end;
}

class PosixMemoryBackend final : public MemoryBackend
{
  public:
    std::size_t PageSize() override { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

    void* AllocatePage() override
    {
        void* page =
            mmap(nullptr, PageSize(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return page == MAP_FAILED ? nullptr : page;
    }

    void FreePage(void* page) override { munmap(page, PageSize()); }

    bool Protect(void* address, std::size_t size, PageAccess access,
                 SavedProtection* previous) override
    {
        int old = PROT_NONE;
        if (previous != nullptr && !CurrentProtection(address, &old))
        {
            return false;
        }
        if (mprotect(address, size, NativeProtection(access)) != 0)
        {
            return false;
        }
        if (previous != nullptr)
        {
            previous->native = static_cast<std::uint32_t>(old);
        }
        return true;
    }

    bool Restore(void* address, std::size_t size, SavedProtection previous) override
    {
        return mprotect(address, size, static_cast<int>(previous.native)) == 0;
    }

    bool FlushInstructionCache(const void* address, std::size_t size) override
    {
        // A no-op on x86, which keeps its caches coherent, but it says what
        // the code needs.
        auto* begin = static_cast<char*>(const_cast<void*>(address));
        __builtin___clear_cache(begin, begin + size);
        return true;
    }

    bool IsReadable(const void* address, std::size_t size) override
    {
        return RangeHasProtection(address, size, PROT_READ);
    }

    bool IsExecutable(const void* address, std::size_t size) override
    {
        return RangeHasProtection(address, size, PROT_EXEC);
    }
};

constinit PosixMemoryBackend systemBackend;

} // namespace

MemoryBackend& SystemMemoryBackend()
{
    return systemBackend;
}
