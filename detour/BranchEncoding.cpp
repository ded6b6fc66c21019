#include "detour/BranchEncoding.h"

#include <cstring>

namespace
{

constexpr std::uint8_t jmpRel8Opcode = 0xEB;
constexpr std::uint8_t twoByteEscape = 0x0F;
constexpr std::uint8_t jccRel32Base = 0x80; // after 0F; the condition is the low nibble

// Jumps written anew in their rel32 form: short jmp and jcc, whose
// destinations are out of rel8 reach from a trampoline, and a push imm32 / ret
// pair that the relocator takes as one jump.
bool TakesRel32Form(const std::uint8_t* instruction, const X86Instruction& decoded)
{
    if (decoded.flow != X86Flow::JumpRelative && decoded.flow != X86Flow::ConditionalRelative)
    {
        return false;
    }
    const std::uint8_t opcode = instruction[decoded.prefixLength];
    return opcode == jmpRel8Opcode || (opcode >= 0x70 && opcode <= 0x7F) ||
           (decoded.flow == X86Flow::JumpRelative && opcode == pushImm32Opcode);
}

void EncodeWidened(const std::uint8_t* instruction, const X86Instruction& decoded,
                   std::uint32_t next, std::uint32_t destination, std::uint8_t* out)
{
    const std::size_t prefixes = decoded.prefixLength;
    std::memcpy(out, instruction, prefixes);
    std::uint8_t* opcode = out + prefixes;
    if (decoded.flow == X86Flow::JumpRelative)
    {
        *opcode++ = jmpRel32Opcode;
    }
    else
    {
        *opcode++ = twoByteEscape;
        *opcode++ = static_cast<std::uint8_t>(jccRel32Base | decoded.condition);
    }
    WriteRel32(opcode, destination - next);
}

} // namespace

std::size_t RelocatedBranchLength(const std::uint8_t* instruction, const X86Instruction& decoded)
{
    if (!TakesRel32Form(instruction, decoded))
    {
        return decoded.length;
    }
    return decoded.prefixLength + (decoded.flow == X86Flow::JumpRelative ? 5 : 6);
}

void EncodeRelocatedBranch(const std::uint8_t* instruction, const X86Instruction& decoded,
                           std::uint32_t here, std::uint32_t destination, std::uint8_t* out)
{
    const std::size_t length = RelocatedBranchLength(instruction, decoded);
    const std::uint32_t next = here + static_cast<std::uint32_t>(length);
    if (TakesRel32Form(instruction, decoded))
    {
        EncodeWidened(instruction, decoded, next, destination, out);
        return;
    }
    // The displacement is the instruction's last field: rel8 for loop, loopcc
    // and jecxz, rel32 for jmp, call and jcc in their long forms.
    std::memcpy(out, instruction, length);
    if (decoded.flow == X86Flow::LoopRelative)
    {
        out[length - 1] = static_cast<std::uint8_t>(destination - next);
    }
    else
    {
        WriteRel32(out + length - 4, destination - next);
    }
}

void WriteRel32(std::uint8_t* out, std::uint32_t value)
{
    std::memcpy(out, &value, sizeof value); // x86 is little-endian
}

std::uint32_t ReadRel32(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    std::memcpy(&value, in, sizeof value);
    return value;
}
