#pragma once

#include <cstddef>
#include <cstdlib>

// Line memory for the settings line splitter from the C library's heap, for
// the tools and the builds that have a C runtime.
struct MallocMemory
{
    char* Resize(char* block, std::size_t size) noexcept
    {
        return static_cast<char*>(std::realloc(block, size));
    }
    void Free(char* block) noexcept { std::free(block); }
};
