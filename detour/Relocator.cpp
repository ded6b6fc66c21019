#include "detour/Relocator.h"

#include <cstring>

namespace
{

constexpr std::uint8_t jmpRel32 = 0xE9;
constexpr std::uint8_t jmpRel8 = 0xEB;
constexpr std::uint8_t twoByteEscape = 0x0F;
constexpr std::uint8_t jccRel32Base = 0x80; // after 0F
constexpr std::uint8_t int3 = 0xCC;
constexpr std::uint8_t nop = 0x90;

bool IsLegacyPrefix(std::uint8_t byte)
{
    switch (byte)
    {
    case 0xF0: // lock
    case 0xF2: // repne, bnd
    case 0xF3: // rep
    case 0x2E: // cs, branch not taken
    case 0x36: // ss
    case 0x3E: // ds, branch taken
    case 0x26: // es
    case 0x64: // fs
    case 0x65: // gs
    case 0x66: // operand size
    case 0x67: // address size
        return true;
    default:
        return false;
    }
}

std::size_t PrefixLength(const std::uint8_t* instruction, std::size_t length)
{
    std::size_t prefixes = 0;
    while (prefixes + 1 < length && IsLegacyPrefix(instruction[prefixes]))
        ++prefixes;
    return prefixes;
}

bool IsRelative(X86Flow flow)
{
    return flow == X86Flow::JumpRelative || flow == X86Flow::CallRelative ||
           flow == X86Flow::ConditionalRelative || flow == X86Flow::LoopRelative;
}

// After ret or an unconditional jump the bytes that follow need not be code.
bool EndsStraightLine(X86Flow flow)
{
    return flow == X86Flow::Return || flow == X86Flow::JumpIndirect ||
           flow == X86Flow::JumpRelative;
}

// jmp rel8 and jcc rel8 cannot reach the original code from the trampoline,
// so they are rewritten in their rel32 forms.
bool IsShortJump(const std::uint8_t* instruction, const X86Instruction& decoded)
{
    if (decoded.flow != X86Flow::JumpRelative && decoded.flow != X86Flow::ConditionalRelative)
        return false;
    const std::uint8_t opcode = instruction[PrefixLength(instruction, decoded.length)];
    return opcode == jmpRel8 || (opcode >= 0x70 && opcode <= 0x7F);
}

std::size_t EmittedLength(const std::uint8_t* code, const CopiedInstruction& instruction)
{
    const std::uint8_t* bytes = code + instruction.offset;
    const X86Instruction& decoded = instruction.decoded;
    if (!IsShortJump(bytes, decoded))
        return decoded.length;
    const std::size_t prefixes = PrefixLength(bytes, decoded.length);
    return prefixes + (decoded.flow == X86Flow::JumpRelative ? 5 : 6);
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
        if (code[i] != int3 && code[i] != nop)
            return false;
    }
    return true;
}

const CopiedInstruction* InstructionAt(const RelocationPlan& plan, std::int64_t offset)
{
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        if (plan.instructions[i].offset == offset)
            return &plan.instructions[i];
    }
    return nullptr;
}

// Decodes instructions until the patch is covered or the function ends.
RelocationStatus CollectInstructions(const std::uint8_t* code, RelocationPlan& plan)
{
    std::size_t offset = 0;
    while (offset < detourPatchSize)
    {
        const X86Instruction decoded = DecodeX86Instruction(code + offset);
        if (decoded.length == 0)
            return RelocationStatus::Undecodable;
        if (decoded.relative16)
            return RelocationStatus::Rel16Branch;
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
        return RelocationStatus::Relocated;
    if (!OnlyPadding(code, offset, detourPatchSize))
        return RelocationStatus::EndsBeforePatch;
    plan.patchedLength = detourPatchSize;
    return RelocationStatus::Relocated;
}

RelocationStatus CheckDestination(const RelocationPlan& plan, const CopiedInstruction& instruction)
{
    const std::int64_t destination = DestinationOffset(instruction);
    const bool inCopy = destination >= 0 && destination < std::int64_t(plan.copiedLength);
    const bool inPatch = destination >= 0 && destination < std::int64_t(plan.patchedLength);
    if (inCopy && InstructionAt(plan, destination) != nullptr)
        return RelocationStatus::Relocated;
    if (inPatch)
        return RelocationStatus::BranchIntoPatch;
    if (instruction.decoded.flow == X86Flow::LoopRelative)
        return RelocationStatus::LoopLeavesCopy;
    return RelocationStatus::Relocated;
}

RelocationStatus CheckDestinations(const RelocationPlan& plan)
{
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        const CopiedInstruction& instruction = plan.instructions[i];
        if (!IsRelative(instruction.decoded.flow))
            continue;
        const RelocationStatus status = CheckDestination(plan, instruction);
        if (status != RelocationStatus::Relocated)
            return status;
    }
    return RelocationStatus::Relocated;
}

std::uint32_t AddressOf(const void* pointer)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void WriteRel32(std::uint8_t* out, std::uint32_t value)
{
    std::memcpy(out, &value, sizeof value); // x86 is little-endian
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
    const std::uint8_t* bytes = placement.code + instruction.offset;
    const X86Instruction& decoded = instruction.decoded;
    const std::size_t index =
        static_cast<std::size_t>(&instruction - placement.plan.instructions.data());
    const std::uint32_t here = placement.trampolineAddress + placement.newOffsets[index];
    const std::uint32_t destination = RelocatedDestination(placement, instruction);
    const std::size_t length = EmittedLength(placement.code, instruction);
    const std::uint32_t next = here + static_cast<std::uint32_t>(length);

    if (IsShortJump(bytes, decoded))
    {
        const std::size_t prefixes = PrefixLength(bytes, decoded.length);
        std::memcpy(out, bytes, prefixes);
        std::uint8_t* opcode = out + prefixes;
        if (decoded.flow == X86Flow::JumpRelative)
        {
            *opcode++ = jmpRel32;
        }
        else
        {
            *opcode++ = twoByteEscape;
            *opcode++ = static_cast<std::uint8_t>(jccRel32Base | decoded.condition);
        }
        WriteRel32(opcode, destination - next);
        return;
    }
    std::memcpy(out, bytes, decoded.length);
    if (decoded.flow == X86Flow::LoopRelative)
    {
        // Only kept when its destination is another copied instruction, a few
        // bytes away inside the same trampoline.
        out[length - 1] = static_cast<std::uint8_t>(destination - next);
        return;
    }
    WriteRel32(out + length - 4, destination - next);
}

} // namespace

RelocationPlan PlanRelocation(const std::uint8_t* code)
{
    RelocationPlan plan;
    plan.status = CollectInstructions(code, plan);
    if (plan.status == RelocationStatus::Relocated)
        plan.status = CheckDestinations(plan);
    return plan;
}

TrampolineCode EmitTrampoline(const RelocationPlan& plan, const std::uint8_t* code,
                              std::uint32_t trampolineAddress)
{
    const Placement placement{plan, code, trampolineAddress, NewOffsets(plan, code)};
    TrampolineCode trampoline;
    trampoline.bytes.fill(int3);
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        const CopiedInstruction& instruction = plan.instructions[i];
        std::uint8_t* out = trampoline.bytes.data() + placement.newOffsets[i];
        if (IsRelative(instruction.decoded.flow))
            EmitRelative(placement, instruction, out);
        else
            std::memcpy(out, code + instruction.offset, instruction.decoded.length);
        trampoline.length = placement.newOffsets[i] + EmittedLength(code, instruction);
    }
    if (plan.fallsThrough)
    {
        std::uint8_t* out = trampoline.bytes.data() + trampoline.length;
        const std::uint32_t next =
            trampolineAddress + static_cast<std::uint32_t>(trampoline.length + detourPatchSize);
        out[0] = jmpRel32;
        WriteRel32(out + 1, AddressOf(code) + static_cast<std::uint32_t>(plan.copiedLength) - next);
        trampoline.length += detourPatchSize;
    }
    return trampoline;
}
