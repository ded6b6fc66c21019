#pragma once

#include <cstddef>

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
void FreeTestPages(void* pages, std::size_t count);
