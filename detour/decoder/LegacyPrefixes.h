#pragma once

#include "detour/decoder/CodeReader.h"
#include "detour/decoder/OpcodeRow.h"
#include "detour/decoder/OpcodeTables.h"

#include <cstdint>

namespace vantrel::x86
{

// The legacy prefixes in front of an opcode. They may come in any order and
// any number; only their total, with the rest of the instruction, is limited
// to fifteen bytes. Segment overrides change no length and are not kept.
struct LegacyPrefixes
{
    bool operandSize = false; // 66
    bool addressSize = false; // 67
    bool lock = false;        // F0
    std::uint8_t repeat = 0;  // the last of F2 / F3, 0 if neither

    // A VEX prefix carries its own mandatory prefix and cannot follow these.
    bool AllowVex() const { return !operandSize && !lock && repeat == 0; }
};

// The mandatory prefix that picks an SSE form: F2 or F3 wins over 66.
constexpr PrefixSet MandatoryPrefix(const LegacyPrefixes& prefixes)
{
    if (prefixes.repeat == 0xF3)
    {
        return prefixF3;
    }
    if (prefixes.repeat == 0xF2)
    {
        return prefixF2;
    }
    return prefixes.operandSize ? prefix66 : noPrefix;
}

// Consumes the prefixes and hands back the first byte after them.
inline bool ReadLegacyPrefixes(CodeReader& reader, LegacyPrefixes& prefixes,
                               std::uint8_t& firstByte)
{
    while (reader.Next(firstByte))
    {
        if (RowAt(OpcodeMap::OneByte, firstByte).kind != RowKind::Prefix)
        {
            return true;
        }
        switch (firstByte)
        {
        case 0x66:
            prefixes.operandSize = true;
            break;
        case 0x67:
            prefixes.addressSize = true;
            break;
        case 0xF0:
            prefixes.lock = true;
            break;
        case 0xF2:
        case 0xF3:
            prefixes.repeat = firstByte;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace vantrel::x86
