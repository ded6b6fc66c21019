#pragma once

#include "detour/CodeBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// What a target's first bytes must look like after a detour to replacement:
// jmp rel32, int3 over the rest of the overwritten instructions, and the
// bytes after them as they were.
inline std::vector<std::uint8_t> PatchedBytes(std::vector<std::uint8_t> before, const void* target,
                                              const void* replacement, std::size_t patchedLength)
{
    const std::uint32_t rel32 = AddressOf(replacement) - (AddressOf(target) + 5);
    before[0] = 0xE9;
    std::memcpy(before.data() + 1, &rel32, sizeof rel32);
    for (std::size_t i = 5; i < patchedLength; ++i)
    {
        before[i] = int3Filler;
    }
    return before;
}
