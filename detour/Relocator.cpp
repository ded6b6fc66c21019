#include "detour/Relocator.h"

#include "detour/BranchEncoding.h"
#include "detour/CodeBytes.h"

#include <cstring>

namespace
{

constexpr std::uint8_t nop = 0x90;

// After ret or an unconditional jump the bytes that follow need not be code.
bool EndsStraightLine(X86Flow flow)
{
    return flow == X86Flow::Return || flow == X86Flow::JumpIndirect ||
           flow == X86Flow::JumpRelative;
}

std::size_t EmittedLength(const std::uint8_t* code, const CopiedInstruction& instruction)
{
    if (!IsRelativeBranch(instruction.decoded.flow))
    {
        return instruction.decoded.length;
    }
    return RelocatedBranchLength(code + instruction.offset, instruction.decoded);
}

// Where a relative branch goes, counted from the start of the function; may
// lie before it or far beyond.
std::int64_t DestinationOffset(const CopiedInstruction& instruction)
{
    return std::int64_t{instruction.offset} + instruction.decoded.length +
           instruction.decoded.relative;
}

bool OnlyPadding(const std::uint8_t* code, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
    {
        if (code[i] != int3Filler && code[i] != nop)
        {
            return false;
        }
    }
    return true;
}

const CopiedInstruction* InstructionAt(const RelocationPlan& plan, std::int64_t offset)
{
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        if (plan.instructions[i].offset == offset)
        {
            return &plan.instructions[i];
        }
    }
    return nullptr;
}

// push imm32 directly followed by ret is another hook's jump to imm32. Taken
// as one jump, relative to where it lies, it moves as a jmp rel32 and the
// trampoline never runs the ret at its old place, where a later patch over
// the head may have overwritten it.
X86Instruction AsPushReturnJump(const std::uint8_t* at, const X86Instruction& decoded)
{
    constexpr std::uint8_t pairLength = 6;
    if (decoded.length != 5 || decoded.prefixLength != 0 || at[0] != pushImm32Opcode ||
        at[5] != retOpcode)
    {
        return decoded;
    }
    X86Instruction jump;
    jump.length = pairLength;
    jump.flow = X86Flow::JumpRelative;
    jump.relative = static_cast<std::int32_t>(ReadRel32(at + 1) - (AddressOf(at) + pairLength));
    return jump;
}

// Decodes instructions until the patch is covered or the function ends.
RelocationStatus CollectInstructions(const std::uint8_t* code, RelocationPlan& plan)
{
    std::size_t offset = 0;
    while (offset < detourPatchSize)
    {
        const X86Instruction decoded =
            AsPushReturnJump(code + offset, DecodeX86Instruction(code + offset));
        if (decoded.length == 0)
        {
            return RelocationStatus::Undecodable;
        }
        if (decoded.relative16)
        {
            return RelocationStatus::Rel16Branch;
        }
        plan.instructions[plan.count++] = {static_cast<std::uint8_t>(offset), decoded};
        offset += decoded.length;
        if (EndsStraightLine(decoded.flow))
        {
            plan.fallsThrough = false;
            break;
        }
    }
    plan.copiedLength = offset;
    plan.patchedLength = offset;
    if (offset >= detourPatchSize)
    {
        return RelocationStatus::Relocated;
    }
    if (!OnlyPadding(code, offset, detourPatchSize))
    {
        return RelocationStatus::EndsBeforePatch;
    }
    plan.patchedLength = detourPatchSize;
    return RelocationStatus::Relocated;
}

RelocationStatus CheckDestination(const RelocationPlan& plan, const CopiedInstruction& instruction)
{
    const std::int64_t destination = DestinationOffset(instruction);
    const bool inCopy = destination >= 0 && destination < std::int64_t(plan.copiedLength);
    const bool inPatch = destination >= 0 && destination < std::int64_t(plan.patchedLength);
    if (inCopy && InstructionAt(plan, destination) != nullptr)
    {
        return RelocationStatus::Relocated;
    }
    if (inPatch)
    {
        return RelocationStatus::BranchIntoPatch;
    }
    if (instruction.decoded.flow == X86Flow::LoopRelative)
    {
        return RelocationStatus::LoopLeavesCopy;
    }
    return RelocationStatus::Relocated;
}

// Widening adds three or four bytes; behind enough redundant prefixes that
// would make an instruction the processor refuses to run.
RelocationStatus CheckWidenedLengths(const RelocationPlan& plan, const std::uint8_t* code)
{
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        if (EmittedLength(code, plan.instructions[i]) > maxX86InstructionLength)
        {
            return RelocationStatus::WidenedTooLong;
        }
    }
    return RelocationStatus::Relocated;
}

RelocationStatus CheckDestinations(const RelocationPlan& plan)
{
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        const CopiedInstruction& instruction = plan.instructions[i];
        if (!IsRelativeBranch(instruction.decoded.flow))
        {
            continue;
        }
        const RelocationStatus status = CheckDestination(plan, instruction);
        if (status != RelocationStatus::Relocated)
        {
            return status;
        }
    }
    return RelocationStatus::Relocated;
}

// The offset of each copied instruction inside the trampoline, which differs
// from the original offset once a short branch before it has been widened.
std::array<std::size_t, maxCopiedInstructions> NewOffsets(const RelocationPlan& plan,
                                                          const std::uint8_t* code)
{
    std::array<std::size_t, maxCopiedInstructions> offsets{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        offsets[i] = next;
        next += EmittedLength(code, plan.instructions[i]);
    }
    return offsets;
}

struct Placement
{
    const RelocationPlan& plan;
    const std::uint8_t* code;
    std::uint32_t trampolineAddress;
    std::array<std::size_t, maxCopiedInstructions> newOffsets;
};

// A destination among the copied instructions is taken to its copy; any other
// stays where it was in the original code.
std::uint32_t RelocatedDestination(const Placement& placement, const CopiedInstruction& instruction)
{
    const std::int64_t destination = DestinationOffset(instruction);
    if (destination >= 0 && destination < std::int64_t(placement.plan.copiedLength))
    {
        const CopiedInstruction* target = InstructionAt(placement.plan, destination);
        const auto index = static_cast<std::size_t>(target - placement.plan.instructions.data());
        return placement.trampolineAddress + placement.newOffsets[index];
    }
    return AddressOf(placement.code) + static_cast<std::uint32_t>(destination);
}

void EmitRelative(const Placement& placement, const CopiedInstruction& instruction,
                  std::uint8_t* out)
{
    const auto index = static_cast<std::size_t>(&instruction - placement.plan.instructions.data());
    const std::uint32_t here =
        placement.trampolineAddress + static_cast<std::uint32_t>(placement.newOffsets[index]);
    EncodeRelocatedBranch(placement.code + instruction.offset, instruction.decoded, here,
                          RelocatedDestination(placement, instruction), out);
}

} // namespace

RelocationPlan PlanRelocation(const std::uint8_t* code)
{
    RelocationPlan plan;
    plan.status = CollectInstructions(code, plan);
    if (plan.status == RelocationStatus::Relocated)
    {
        plan.status = CheckDestinations(plan);
    }
    if (plan.status == RelocationStatus::Relocated)
    {
        plan.status = CheckWidenedLengths(plan, code);
    }
    return plan;
}

TrampolineCode EmitTrampoline(const RelocationPlan& plan, const std::uint8_t* code,
                              std::uint32_t trampolineAddress)
{
    const Placement placement{plan, code, trampolineAddress, NewOffsets(plan, code)};
    TrampolineCode trampoline;
    trampoline.bytes.fill(int3Filler);
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        const CopiedInstruction& instruction = plan.instructions[i];
        std::uint8_t* out = trampoline.bytes.data() + placement.newOffsets[i];
        if (IsRelativeBranch(instruction.decoded.flow))
        {
            EmitRelative(placement, instruction, out);
        }
        else
        {
            std::memcpy(out, code + instruction.offset, instruction.decoded.length);
        }
        trampoline.length = placement.newOffsets[i] + EmittedLength(code, instruction);
    }
    if (plan.fallsThrough)
    {
        std::uint8_t* out = trampoline.bytes.data() + trampoline.length;
        const std::uint32_t next =
            trampolineAddress + static_cast<std::uint32_t>(trampoline.length + detourPatchSize);
        out[0] = jmpRel32Opcode;
        WriteRel32(out + 1, AddressOf(code) + static_cast<std::uint32_t>(plan.copiedLength) - next);
        trampoline.length += detourPatchSize;
    }
    return trampoline;
}
