#include "detour/decoder/X86Decoder.h"
#include "testing/GuardedPage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Decodes the first bytes of each input twice, once pressed against an
// inaccessible page on each side, so that a read before the instruction or
// past the 15-byte limit faults at once. The result must not depend on the
// bytes after the instruction.

namespace
{

[[noreturn]] void Fail(const char* what, const std::uint8_t* bytes)
{
    std::fprintf(stderr, "decoder fault: %s\nbytes:", what);
    for (std::size_t i = 0; i < maxX86InstructionLength; ++i)
    {
        std::fprintf(stderr, " %02x", bytes[i]);
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

bool SameDecoding(const X86Instruction& a, const X86Instruction& b)
{
    return a.length == b.length && a.flow == b.flow && a.condition == b.condition &&
           a.relative == b.relative && a.relative16 == b.relative16;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GuardedPage guarded;
    std::uint8_t bytes[maxX86InstructionLength] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);

    std::uint8_t* atStart = guarded.Start();
    std::uint8_t* atEnd = guarded.AtEnd(maxX86InstructionLength);
    std::memcpy(atStart, bytes, sizeof bytes);
    std::memcpy(atEnd, bytes, sizeof bytes);

    const X86Instruction first = DecodeX86Instruction(atStart);
    const X86Instruction last = DecodeX86Instruction(atEnd);
    if (!SameDecoding(first, last))
    {
        Fail("the same bytes decode differently at two addresses", bytes);
    }
    if (first.length > maxX86InstructionLength)
    {
        Fail("length over 15", bytes);
    }
    if (X86InstructionLength(atEnd) != first.length)
    {
        Fail("X86InstructionLength disagrees with DecodeX86Instruction", bytes);
    }

    // Whatever follows a decoded instruction is not part of it.
    if (first.length > 0)
    {
        for (std::size_t i = first.length; i < maxX86InstructionLength; ++i)
        {
            atEnd[i] = static_cast<std::uint8_t>(~atEnd[i]);
        }
        if (!SameDecoding(DecodeX86Instruction(atEnd), first))
        {
            Fail("the decoding depends on bytes after the instruction", bytes);
        }
    }
    return 0;
}
