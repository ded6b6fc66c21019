#pragma once

#include <cstddef>
#include <vector>

// The operating system's view of this process's memory, for tests that check
// what the facility did without trusting its own bookkeeping.

struct PageState
{
    bool readable = false;
    bool writable = false;
    bool executable = false;

    bool operator==(const PageState&) const = default;
};

// Throws std::runtime_error when the page is not mapped.
PageState QueryPage(const void* address);

std::size_t TestPageSize();

// count contiguous pages, readable and writable; throws on failure.
void* AllocateTestPages(std::size_t count);
void MakeTestPagesExecutable(void* pages, std::size_t count);
void MakeTestPagesReadOnly(void* pages, std::size_t count);
void MakeTestPagesReadWrite(void* pages, std::size_t count);
void MakeTestPagesInaccessible(void* pages, std::size_t count);
void FreeTestPages(void* pages, std::size_t count);

// A way this system has of leaving pages that were allocated as above
// impossible to read; named for test traces.
struct UnreadablePages
{
    const char* name;
    void (*apply)(void* pages, std::size_t count);
};

// POSIX: PROT_NONE. Windows: no access, a guard page, reserved but no longer
// committed.
std::vector<UnreadablePages> WaysToMakePagesUnreadable();
