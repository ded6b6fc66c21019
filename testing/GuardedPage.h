#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

// One read-write page between two inaccessible ones: code placed at either
// edge faults as soon as anything reads past that edge.
struct GuardedPage
{
    std::uint8_t* page = nullptr;
    std::size_t size = 0;

    GuardedPage()
    {
        size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* area = mmap(nullptr, 3 * size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
        {
            std::perror("fuzzer: mmap");
            std::abort();
        }
        page = static_cast<std::uint8_t*>(area) + size;
        if (mprotect(page, size, PROT_READ | PROT_WRITE) != 0)
        {
            std::perror("fuzzer: mprotect");
            std::abort();
        }
    }

    // Where n bytes end exactly at the upper guard.
    std::uint8_t* AtEnd(std::size_t n) const { return page + size - n; }
};
