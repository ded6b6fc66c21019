#pragma once

#include "detour/decoder/X86Decoder.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Builds a trampoline from the first instructions of a function: the
// instructions the 5-byte jump will overwrite, moved so that they do at their
// new place what they did at the old one, followed by a jump back to the first
// instruction left in place.

inline constexpr std::size_t detourPatchSize = 5; // jmp rel32

// The last instruction the patch touches starts at most at byte 4.
inline constexpr std::size_t maxPatchedLength = detourPatchSize - 1 + maxX86InstructionLength;
inline constexpr std::size_t maxCopiedInstructions = detourPatchSize;

// A trampoline's worst case: every short branch widened (at most one every two
// bytes before the end of the patch, +4 bytes each for jcc rel8 -> rel32), the
// longest last instruction and the jump back.
inline constexpr std::size_t maxTrampolineLength =
    maxPatchedLength + 4 * ((detourPatchSize + 1) / 2) + detourPatchSize;

enum class RelocationStatus
{
    Relocated,
    Undecodable,     // bytes the decoder does not know
    Rel16Branch,     // a 66-prefixed relative branch, which would truncate EIP
    LoopLeavesCopy,  // loop/loopcc/jecxz have rel8 only and cannot reach back
    EndsBeforePatch, // ret or jmp before 5 bytes, not followed by int3/nop padding
    BranchIntoPatch, // a branch lands in overwritten bytes, not on a copied instruction
    WidenedTooLong,  // a short branch behind so many prefixes that its rel32 form would
                     // pass the 15-byte limit and fault
};

struct CopiedInstruction
{
    std::uint8_t offset = 0; // from the start of the function
    // As decoded, except that a push imm32 directly followed by ret is one
    // 6-byte jmp to imm32 (relative to where the pair lies).
    X86Instruction decoded;
};

struct RelocationPlan
{
    RelocationStatus status = RelocationStatus::Undecodable;
    std::array<CopiedInstruction, maxCopiedInstructions> instructions{};
    std::size_t count = 0;
    // Bytes of instructions moved into the trampoline.
    std::size_t copiedLength = 0;
    // Bytes the detour takes over: the copied ones, or up to the jump's end
    // when a short function is followed by padding. The jump overwrites the
    // first detourPatchSize of them; the rest keep the target's own bytes,
    // which nothing runs at their old place once the target is patched.
    std::size_t patchedLength = 0;
    // False when the last copied instruction never continues to the next one
    // (ret, jmp), so the trampoline needs no jump back.
    bool fallsThrough = true;
};

// Reads at most maxPatchedLength bytes of code.
RelocationPlan PlanRelocation(const std::uint8_t* code);

struct TrampolineCode
{
    std::array<std::uint8_t, maxTrampolineLength> bytes{};
    std::size_t length = 0;
};

// The trampoline for code (at its own address) as it will run at
// trampolineAddress. plan must be Relocated.
TrampolineCode EmitTrampoline(const RelocationPlan& plan, const std::uint8_t* code,
                              std::uint32_t trampolineAddress);
