/*
 * Implements the page helpers with mmap, mprotect and munmap, and reads the protection back from
 * /proc/self/maps. QueryPage therefore reports what the kernel holds, not what the helpers asked
 * for. Sizes are given in pages and multiplied by TestPageSize here.
 */
#include "testing/TestMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

void ProtectTestPages(void* pages, std::size_t count, int protection)
{
    // mprotect needs an address on a page boundary, which AllocateTestPages returns.
    if (mprotect(pages, count * TestPageSize(), protection) != 0)
    {
        throw std::runtime_error("mprotect failed");
    }
}

} // namespace

PageState QueryPage(const void* address)
{
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        std::istringstream fields(line);
        unsigned long long start = 0;
        unsigned long long end = 0;
        char dash = 0;
        std::string permissions;
        // A line that starts "1000-3000 r-xp" gives start 0x1000, end 0x3000 and "r-xp"; the dash
        // has to be read to get from one number to the other.
        fields >> std::hex >> start >> dash >> end >> permissions;
        // The end is exclusive: 0x3000 belongs to the next mapping, if there is one.
        if (fields && start <= wanted && wanted < end && permissions.size() >= 3)
        {
            return {permissions[0] == 'r', permissions[1] == 'w', permissions[2] == 'x'};
        }
    }
    throw std::runtime_error("address not mapped");
}

std::size_t TestPageSize()
{
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void* AllocateTestPages(std::size_t count)
{
    void* pages = mmap(nullptr, count * TestPageSize(), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, which is not a null pointer.
    if (pages == MAP_FAILED)
    {
        throw std::runtime_error("mmap failed");
    }
    return pages;
}

void MakeTestPagesExecutable(void* pages, std::size_t count)
{
    // Write access goes away here, so code must be copied in before this call.
    ProtectTestPages(pages, count, PROT_READ | PROT_EXEC);
}

void MakeTestPagesReadOnly(void* pages, std::size_t count)
{
    ProtectTestPages(pages, count, PROT_READ);
}

void MakeTestPagesReadWrite(void* pages, std::size_t count)
{
    ProtectTestPages(pages, count, PROT_READ | PROT_WRITE);
}

void MakeTestPagesInaccessible(void* pages, std::size_t count)
{
    ProtectTestPages(pages, count, PROT_NONE);
}

void FreeTestPages(void* pages, std::size_t count)
{
    munmap(pages, count * TestPageSize());
}

std::vector<UnreadablePages> WaysToMakePagesUnreadable()
{
    return {{"PROT_NONE", &MakeTestPagesInaccessible}};
}
