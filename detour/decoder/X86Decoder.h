#pragma once

#include <cstddef>
#include <cstdint>

// A length decoder for 32-bit x86 code, with just enough meaning for a
// relocator: which instructions change the flow of control and where their
// relative targets lie. It fails closed: an encoding it does not know has
// length 0, never a guess.

inline constexpr std::size_t maxX86InstructionLength = 15;

enum class X86Flow : std::uint8_t
{
    Sequential,          // execution continues with the next instruction
    JumpRelative,        // jmp rel8 / rel32
    CallRelative,        // call rel32
    ConditionalRelative, // jcc rel8 / rel32
    LoopRelative,        // loop, loope, loopne, jecxz: rel8 only
    Return,              // ret, ret imm16, retf, iret
    JumpIndirect,        // jmp through a register, memory or a far pointer
};

// The flows whose instruction carries a displacement relative to the next
// instruction, which a copy elsewhere must adjust.
constexpr bool IsRelativeBranch(X86Flow flow)
{
    return flow == X86Flow::JumpRelative || flow == X86Flow::CallRelative ||
           flow == X86Flow::ConditionalRelative || flow == X86Flow::LoopRelative;
}

struct X86Instruction
{
    std::uint8_t length = 0; // 0 when the bytes cannot be decoded
    X86Flow flow = X86Flow::Sequential;
    std::uint8_t condition = 0; // jcc: the condition nibble (0x0 jo .. 0xF jg)
    std::int32_t relative = 0;  // *Relative: target = address of next instruction + relative
    bool relative16 = false;    // a 66-prefixed relative branch (rel16, truncates EIP)
    // Legacy prefix bytes before the opcode; a VEX prefix counts as opcode.
    std::uint8_t prefixLength = 0;
};

// Never reads more than maxX86InstructionLength bytes from code.
X86Instruction DecodeX86Instruction(const std::uint8_t* code);

// 0 where the instruction cannot be decoded.
std::size_t X86InstructionLength(const std::uint8_t* code);
