#pragma once

#include "detour/decoder/CodeReader.h"

#include <cstdint>

// The addressing bytes that follow a ModRM byte: an optional SIB byte and a
// displacement, whose sizes depend on mod, rm, the SIB base and the address
// size (a 67 prefix selects the 16-bit forms, which have no SIB byte).

namespace vantrel::x86
{

constexpr unsigned ModField(std::uint8_t modRm)
{
    return modRm >> 6;
}

constexpr unsigned RegField(std::uint8_t modRm)
{
    return (modRm >> 3) & 7;
}

constexpr unsigned RmField(std::uint8_t modRm)
{
    return modRm & 7;
}

constexpr bool IsRegisterForm(std::uint8_t modRm)
{
    return ModField(modRm) == 3;
}

// Displacement size of a 16-bit memory operand: [bp+si] .. [bx], disp16 alone
// for mod 00 rm 110.
constexpr unsigned Displacement16(std::uint8_t modRm)
{
    switch (ModField(modRm))
    {
    case 0:
        return RmField(modRm) == 6 ? 2 : 0;
    case 1:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

// Displacement size of a 32-bit memory operand. baseField is the SIB base
// when rm = 100 selects a SIB byte, otherwise rm itself; either way 101 with
// mod 00 means a disp32 with no base register.
constexpr unsigned Displacement32(std::uint8_t modRm, unsigned baseField)
{
    switch (ModField(modRm))
    {
    case 0:
        return baseField == 5 ? 4 : 0;
    case 1:
        return 1;
    case 2:
        return 4;
    default:
        return 0;
    }
}

// Consumes the SIB byte and displacement of the operand described by modRm.
inline bool SkipAddressing(CodeReader& reader, std::uint8_t modRm, bool addressSize16)
{
    if (IsRegisterForm(modRm))
    {
        return true;
    }
    if (addressSize16)
    {
        return reader.Skip(Displacement16(modRm));
    }
    unsigned baseField = RmField(modRm);
    if (baseField == 4)
    {
        std::uint8_t sib = 0;
        if (!reader.Next(sib))
        {
            return false;
        }
        baseField = sib & 7;
    }
    return reader.Skip(Displacement32(modRm, baseField));
}

} // namespace vantrel::x86
