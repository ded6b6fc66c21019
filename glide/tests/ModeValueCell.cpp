#include "glide/tests/ModeValueCell.h"

#include "glide/GameMemory.h"

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace
{
#if defined(_WIN32)
// A reservation starts on a 64 KiB boundary: Windows rounds the address down
// and returns the rounded base, so ask for that base outright.
constexpr std::uintptr_t pageSize = 0x10000;
#else
constexpr std::uintptr_t pageSize = 0x1000;
#endif
constexpr std::uintptr_t pageAddress = GameMemory::modeValueAddress & ~(pageSize - 1);

void* MapPage()
{
    void* wanted = reinterpret_cast<void*>(pageAddress);
#if defined(_WIN32)
    void* page = VirtualAlloc(wanted, pageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    return page == wanted ? page : nullptr;
#else
    // NOREPLACE: never map over something of the test program's own.
    void* page = mmap(wanted, pageSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    return page == wanted ? page : nullptr;
#endif
}
} // namespace

float* ModeValueCell()
{
    static void* const page = MapPage();
    if (page == nullptr)
    {
        return nullptr;
    }
    return reinterpret_cast<float*>(GameMemory::modeValueAddress);
}
