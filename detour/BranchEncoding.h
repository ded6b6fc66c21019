#pragma once

#include "detour/decoder/X86Decoder.h"

#include <cstddef>
#include <cstdint>

// Re-encoding one relative branch for a new address. Short jmp and jcc are
// widened to rel32, since from a trampoline their destinations are out of
// rel8 reach, and a push imm32 / ret pair taken as one jump becomes jmp rel32;
// everything else keeps its length and only its displacement changes. Legacy
// prefixes are kept as they were.

inline constexpr std::uint8_t jmpRel32Opcode = 0xE9;
inline constexpr std::uint8_t pushImm32Opcode = 0x68;
inline constexpr std::uint8_t retOpcode = 0xC3;

// The length of the instruction once re-encoded.
std::size_t RelocatedBranchLength(const std::uint8_t* instruction, const X86Instruction& decoded);

// Writes RelocatedBranchLength bytes to out: the branch as it will lie at
// address here, going to destination. A loop instruction's destination must
// be within rel8 reach.
void EncodeRelocatedBranch(const std::uint8_t* instruction, const X86Instruction& decoded,
                           std::uint32_t here, std::uint32_t destination, std::uint8_t* out);

void WriteRel32(std::uint8_t* out, std::uint32_t value);
std::uint32_t ReadRel32(const std::uint8_t* in);
