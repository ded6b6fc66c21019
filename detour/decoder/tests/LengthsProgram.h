#pragma once

// The command-line side of the agreement check's length programs: each reads
// a code section from a file, then one offset per line on stdin, and prints
// the decoded length (0 = refused) for each on stdout.
//
//   PROGRAM FILE SECTION_OFFSET SECTION_SIZE < offsets
//
// Our decoder and the independent reference share it, so that both see the
// same bytes, padded the same way.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

inline int FailLengths(const char* program, const std::string& message)
{
    std::cerr << program << ": " << message << '\n';
    return 2;
}

inline bool ParseLengthsNumber(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

// decode(code) returns the length of the instruction at code, which has at
// least 15 readable bytes, or 0 where it refuses it.
template <typename Decode>
int RunLengthsProgram(const char* program, int argc, char** argv, Decode decode)
{
    unsigned long long offset = 0;
    unsigned long long size = 0;
    if (argc != 4 || !ParseLengthsNumber(argv[2], offset) || !ParseLengthsNumber(argv[3], size))
    {
        return FailLengths(program, std::string("usage: ") + program +
                                        " FILE SECTION_OFFSET SECTION_SIZE < offsets");
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file)
    {
        return FailLengths(program, std::string("cannot open ") + argv[1]);
    }
    // The section is followed by a full instruction's worth of int3 padding,
    // so that an instruction at its very end is decoded from bytes we own.
    constexpr std::size_t padding = 15;
    std::vector<std::uint8_t> section(size + padding, 0xCC);
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(section.data()), static_cast<std::streamsize>(size)))
    {
        return FailLengths(program,
                           std::string(argv[1]) + ": section lies beyond the end of the file");
    }

    std::string line;
    for (unsigned long lineNumber = 1; std::getline(std::cin, line); ++lineNumber)
    {
        unsigned long long at = 0;
        if (!ParseLengthsNumber(line.c_str(), at) || at >= size)
        {
            return FailLengths(program, "stdin line " + std::to_string(lineNumber) +
                                            ": bad offset '" + line + "'");
        }
        std::cout << decode(section.data() + at) << '\n';
    }
    return 0;
}
