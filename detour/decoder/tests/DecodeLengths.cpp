// The decoder's side of the agreement check: see LengthsProgram.h.
//
//   x86_decode_lengths FILE SECTION_OFFSET SECTION_SIZE < offsets

#include "detour/decoder/X86Decoder.h"

#include "detour/decoder/tests/LengthsProgram.h"

int main(int argc, char** argv)
{
    return RunLengthsProgram("x86_decode_lengths", argc, argv, &X86InstructionLength);
}
