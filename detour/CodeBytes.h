#pragma once

#include <cstdint>

// Small facts about x86-32 code that the detour facility, its tests and the
// stand-in game share.

// Fills whatever a trampoline slot leaves unused, so that a stray jump into it
// traps at once instead of running leftover bytes; and, with nop, what
// compilers pad a short function with, which the relocator may take as
// nothing to run.
inline constexpr std::uint8_t int3Filler = 0xCC;

// The 32-bit address that x86-32 code sees for a pointer.
inline std::uint32_t AddressOf(const void* pointer)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}
