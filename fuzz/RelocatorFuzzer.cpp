#include "detour/BranchEncoding.h"
#include "detour/CodeBytes.h"
#include "detour/Relocator.h"
#include "detour/TrampolinePool.h"
#include "detour/decoder/X86Decoder.h"
#include "testing/GuardedPage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Plans and emits a trampoline for a random run of code and checks it: the
// planner reads no more than it promises, the trampoline fits its slot, and
// every moved instruction still does what it did: the same bytes, or a
// branch to the same place (or to the copy of its target when that target
// was moved too), followed by the jump back to the first byte left in place.
//
// Input: 4 bytes of trampoline address, 1 padding byte, then the code.

namespace
{

const std::uint8_t* faultBytes = nullptr;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "relocator fault: %s\ncode:", what);
    for (std::size_t i = 0; faultBytes != nullptr && i < maxPatchedLength; ++i)
    {
        std::fprintf(stderr, " %02x", faultBytes[i]);
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

std::uint32_t Destination(std::uint32_t address, const X86Instruction& decoded)
{
    return address + decoded.length + static_cast<std::uint32_t>(decoded.relative);
}

void CheckPlan(const RelocationPlan& plan)
{
    if (plan.count == 0 || plan.count > maxCopiedInstructions)
    {
        Fail("instruction count out of range");
    }
    std::size_t offset = 0;
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        const CopiedInstruction& instruction = plan.instructions[i];
        if (instruction.offset != offset || instruction.decoded.length == 0)
        {
            Fail("copied instructions are not consecutive");
        }
        offset += instruction.decoded.length;
    }
    if (offset != plan.copiedLength || plan.copiedLength > plan.patchedLength ||
        plan.patchedLength < detourPatchSize || plan.patchedLength > maxPatchedLength)
    {
        Fail("inconsistent copied and patched lengths");
    }
}

void CheckTrampoline(const RelocationPlan& plan, const std::uint8_t* code,
                     std::uint32_t trampolineAddress, const TrampolineCode& trampoline)
{
    // A write past the array would have to leave the length beyond it.
    if (trampoline.length > trampoline.bytes.size() || trampoline.length > TrampolinePool::slotSize)
    {
        Fail("trampoline longer than its buffer or slot");
    }
    // Room to decode the last instruction without reading past the copy.
    std::uint8_t copy[maxTrampolineLength + maxX86InstructionLength];
    std::memset(copy, int3Filler, sizeof copy);
    std::memcpy(copy, trampoline.bytes.data(), trampoline.length);

    std::size_t newOffsets[maxCopiedInstructions] = {};
    X86Instruction moved[maxCopiedInstructions] = {};
    std::size_t at = 0;
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        newOffsets[i] = at;
        moved[i] = DecodeX86Instruction(copy + at);
        if (moved[i].length == 0 || at + moved[i].length > trampoline.length)
        {
            Fail("the trampoline does not decode into the moved instructions");
        }
        at += moved[i].length;
    }

    const std::uint32_t codeAddress = AddressOf(code);
    for (std::size_t i = 0; i < plan.count; ++i)
    {
        const CopiedInstruction& original = plan.instructions[i];
        if (!IsRelativeBranch(original.decoded.flow))
        {
            if (moved[i].length != original.decoded.length ||
                std::memcmp(copy + newOffsets[i], code + original.offset, moved[i].length) != 0)
            {
                Fail("an instruction without a relative target was changed");
            }
            continue;
        }
        if (moved[i].flow != original.decoded.flow ||
            moved[i].condition != original.decoded.condition)
        {
            Fail("a relocated branch changed its kind or condition");
        }
        std::uint32_t expected = Destination(codeAddress + original.offset, original.decoded);
        const std::uint32_t intoCopy = expected - codeAddress;
        if (intoCopy < plan.copiedLength)
        {
            std::size_t target = 0;
            while (target < plan.count && plan.instructions[target].offset != intoCopy)
            {
                ++target;
            }
            if (target == plan.count)
            {
                Fail("a branch into the middle of a moved instruction was accepted");
            }
            expected = trampolineAddress + static_cast<std::uint32_t>(newOffsets[target]);
        }
        if (Destination(trampolineAddress + static_cast<std::uint32_t>(newOffsets[i]), moved[i]) !=
            expected)
        {
            Fail("a relocated branch lands somewhere else");
        }
    }

    if (plan.fallsThrough)
    {
        const X86Instruction back = DecodeX86Instruction(copy + at);
        if (back.flow != X86Flow::JumpRelative || at + back.length != trampoline.length ||
            Destination(trampolineAddress + static_cast<std::uint32_t>(at), back) !=
                codeAddress + plan.copiedLength)
        {
            Fail("the trampoline does not end with a jump back to the first byte left in place");
        }
    }
    else if (at != trampoline.length)
    {
        Fail("bytes after the last moved instruction of a trampoline that does not fall through");
    }
}

// A push imm32 / ret pair is a jump to an absolute address, so unlike a
// relative branch, where it lands in relation to the code depends on where the
// code lies: it may fall inside the covered bytes at one of the two places
// only, and be planned differently there, rightly.
bool PushReturnLandsInEither(const std::uint8_t* bytes, const std::uint8_t* first,
                             const std::uint8_t* second)
{
    for (std::size_t i = 0; i + 6 <= maxPatchedLength; ++i)
    {
        if (bytes[i] != pushImm32Opcode || bytes[i + 5] != retOpcode)
        {
            continue;
        }
        const std::uint32_t destination = ReadRel32(bytes + i + 1);
        if (destination - AddressOf(first) < maxPatchedLength ||
            destination - AddressOf(second) < maxPatchedLength)
        {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GuardedPage guarded;
    if (size < 5)
    {
        return 0;
    }
    std::uint32_t trampolineAddress = 0;
    std::memcpy(&trampolineAddress, data, sizeof trampolineAddress);
    const std::uint8_t padding = data[4];
    data += 5;
    size -= 5;

    std::uint8_t bytes[maxPatchedLength];
    std::memset(bytes, padding, sizeof bytes);
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    faultBytes = bytes;

    std::uint8_t* atStart = guarded.Start();
    std::uint8_t* atEnd = guarded.AtEnd(maxPatchedLength);
    std::memcpy(atStart, bytes, sizeof bytes);
    std::memcpy(atEnd, bytes, sizeof bytes);

    const RelocationPlan first = PlanRelocation(atStart);
    const RelocationPlan plan = PlanRelocation(atEnd);
    if (first.status != plan.status && !PushReturnLandsInEither(bytes, atStart, atEnd))
    {
        Fail("the same code plans differently at two addresses");
    }
    if (plan.status != RelocationStatus::Relocated)
    {
        return 0;
    }
    CheckPlan(plan);
    CheckTrampoline(plan, atEnd, trampolineAddress, EmitTrampoline(plan, atEnd, trampolineAddress));
    return 0;
}
