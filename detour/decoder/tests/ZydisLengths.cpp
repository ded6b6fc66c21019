// An independent second decoder for the agreement check: Zydis in 32-bit
// legacy mode, with its default decoder modes. See LengthsProgram.h.
//
//   x86_zydis_lengths FILE SECTION_OFFSET SECTION_SIZE < offsets

#include "detour/decoder/tests/LengthsProgram.h"

#include <Zydis/Zydis.h>

int main(int argc, char** argv)
{
    ZydisDecoder zydis;
    if (!ZYAN_SUCCESS(ZydisDecoderInit(&zydis, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32)))
    {
        return FailLengths("x86_zydis_lengths", "cannot set up the Zydis decoder");
    }
    const auto zydisLength = [&zydis](const std::uint8_t* code) -> std::size_t
    {
        ZydisDecoderContext context;
        ZydisDecodedInstruction instruction;
        if (!ZYAN_SUCCESS(ZydisDecoderDecodeInstruction(&zydis, &context, code, 15, &instruction)))
        {
            return 0;
        }
        return instruction.length;
    };
    return RunLengthsProgram("x86_zydis_lengths", argc, argv, zydisLength);
}
