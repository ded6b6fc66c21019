#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

// A page of bytes followed by an inaccessible page. Code placed with Place()
// ends exactly at the boundary, so a decoder that reads one byte too many
// crashes the test instead of passing by luck.
class GuardedCode
{
  public:
    static constexpr std::size_t pageSize = 4096;

    GuardedCode()
    {
#ifdef _WIN32
        void* memory =
            VirtualAlloc(nullptr, 2 * pageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD previous = 0;
        if (memory == nullptr || !VirtualProtect(static_cast<std::uint8_t*>(memory) + pageSize,
                                                 pageSize, PAGE_NOACCESS, &previous))
        {
            throw std::runtime_error("cannot set up a guard page");
        }
#else
        void* memory =
            mmap(nullptr, 2 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED ||
            mprotect(static_cast<std::uint8_t*>(memory) + pageSize, pageSize, PROT_NONE) != 0)
        {
            throw std::runtime_error("cannot set up a guard page");
        }
#endif
        base = static_cast<std::uint8_t*>(memory);
    }

    ~GuardedCode()
    {
#ifdef _WIN32
        VirtualFree(base, 0, MEM_RELEASE);
#else
        munmap(base, 2 * pageSize);
#endif
    }

    GuardedCode(const GuardedCode&) = delete;
    GuardedCode& operator=(const GuardedCode&) = delete;

    const std::uint8_t* Place(const std::uint8_t* bytes, std::size_t size)
    {
        std::uint8_t* start = base + pageSize - size;
        std::memcpy(start, bytes, size);
        return start;
    }

  private:
    std::uint8_t* base = nullptr;
};
