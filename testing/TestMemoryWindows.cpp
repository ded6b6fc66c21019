/*
 * Implements the page helpers with VirtualAlloc, VirtualProtect and VirtualFree, and reads the
 * state back with VirtualQuery. Failures to allocate, protect or decommit pages are thrown as
 * std::runtime_error.
 */
#include "testing/TestMemory.h"

#include <windows.h>

#include <stdexcept>

namespace
{

void ProtectTestPages(void* pages, std::size_t count, DWORD protection)
{
    // VirtualProtect fails without a place to store the old protection, even though it is not used
    // here.
    DWORD old = 0;
    if (!VirtualProtect(pages, count * TestPageSize(), protection, &old))
    {
        throw std::runtime_error("VirtualProtect failed");
    }
}

} // namespace

PageState QueryPage(const void* address)
{
    MEMORY_BASIC_INFORMATION info{};
    // Pages that are reserved but not committed count as not mapped.
    if (VirtualQuery(address, &info, sizeof info) == 0 || info.State != MEM_COMMIT)
    {
        throw std::runtime_error("address not mapped");
    }
    // The low byte holds the access itself and the bits above it are modifiers: PAGE_EXECUTE_READ
    // | PAGE_GUARD is 0x120 and is looked up as 0x20.
    switch (info.Protect & 0xFF)
    {
    case PAGE_READONLY:
        return {true, false, false};
    case PAGE_READWRITE:
    // A write to a copy-on-write page succeeds on a private copy, so it counts as writable.
    case PAGE_WRITECOPY:
        return {true, true, false};
    case PAGE_EXECUTE:
        return {false, false, true};
    case PAGE_EXECUTE_READ:
        return {true, false, true};
    case PAGE_EXECUTE_READWRITE:
    case PAGE_EXECUTE_WRITECOPY:
        return {true, true, true};
    default:
        return {};
    }
}

std::size_t TestPageSize()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

void* AllocateTestPages(std::size_t count)
{
    void* pages =
        VirtualAlloc(nullptr, count * TestPageSize(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (pages == nullptr)
    {
        throw std::runtime_error("VirtualAlloc failed");
    }
    return pages;
}

void MakeTestPagesExecutable(void* pages, std::size_t count)
{
    ProtectTestPages(pages, count, PAGE_EXECUTE_READ);
}

void MakeTestPagesReadOnly(void* pages, std::size_t count)
{
    ProtectTestPages(pages, count, PAGE_READONLY);
}

void MakeTestPagesReadWrite(void* pages, std::size_t count)
{
    ProtectTestPages(pages, count, PAGE_READWRITE);
}

void MakeTestPagesInaccessible(void* pages, std::size_t count)
{
    ProtectTestPages(pages, count, PAGE_NOACCESS);
}

void FreeTestPages(void* pages, std::size_t)
{
    // MEM_RELEASE needs size 0 and the address VirtualAlloc returned, and frees the whole
    // allocation, so the count is not needed.
    VirtualFree(pages, 0, MEM_RELEASE);
}

std::vector<UnreadablePages> WaysToMakePagesUnreadable()
{
    return {
        {"PAGE_NOACCESS", &MakeTestPagesInaccessible},
        {"PAGE_GUARD", [](void* pages, std::size_t count)
         { ProtectTestPages(pages, count, PAGE_EXECUTE_READ | PAGE_GUARD); }},
        {"reserved, not committed",
         [](void* pages, std::size_t count)
         {
             // Decommitting keeps the addresses reserved, so FreeTestPages can still release them
             // afterwards.
             if (!VirtualFree(pages, count * TestPageSize(), MEM_DECOMMIT))
             {
                 throw std::runtime_error("VirtualFree failed");
             }
         }},
    };
}
