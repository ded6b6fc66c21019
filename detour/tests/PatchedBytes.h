#pragma once

#include "detour/CodeBytes.h"

#include <cstdint>
#include <cstring>
#include <vector>

// What a target's first bytes must look like after a detour to replacement:
// jmp rel32, and every byte after it as it was.
inline std::vector<std::uint8_t> PatchedBytes(std::vector<std::uint8_t> before, const void* target,
                                              const void* replacement)
{
    const std::uint32_t rel32 = AddressOf(replacement) - (AddressOf(target) + 5);
    before[0] = 0xE9;
    std::memcpy(before.data() + 1, &rel32, sizeof rel32);
    return before;
}
