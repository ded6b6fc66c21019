// Decodes instructions at given offsets of a code section in a file, for the
// objdump agreement check: it reads the section, then one offset per line on
// stdin, and prints the decoded length (0 = refused) for each on stdout.
//
//   x86_decode_lengths FILE SECTION_OFFSET SECTION_SIZE < offsets

#include "detour/decoder/X86Decoder.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{

int Fail(const std::string& message)
{
    std::cerr << "x86_decode_lengths: " << message << '\n';
    return 2;
}

bool ParseNumber(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long long offset = 0;
    unsigned long long size = 0;
    if (argc != 4 || !ParseNumber(argv[2], offset) || !ParseNumber(argv[3], size))
    {
        return Fail("usage: x86_decode_lengths FILE SECTION_OFFSET SECTION_SIZE < offsets");
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file)
    {
        return Fail(std::string("cannot open ") + argv[1]);
    }
    // The section is followed by a full instruction's worth of int3 padding,
    // so that an instruction at its very end is decoded from bytes we own.
    std::vector<std::uint8_t> section(size + maxX86InstructionLength, 0xCC);
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(section.data()), static_cast<std::streamsize>(size)))
    {
        return Fail(std::string(argv[1]) + ": section lies beyond the end of the file");
    }

    std::string line;
    for (unsigned long lineNumber = 1; std::getline(std::cin, line); ++lineNumber)
    {
        unsigned long long at = 0;
        if (!ParseNumber(line.c_str(), at) || at >= size)
        {
            return Fail("stdin line " + std::to_string(lineNumber) + ": bad offset '" + line + "'");
        }
        std::cout << X86InstructionLength(section.data() + at) << '\n';
    }
    return 0;
}
