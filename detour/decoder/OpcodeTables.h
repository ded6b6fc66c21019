#pragma once

#include "detour/decoder/GroupMaps.h"
#include "detour/decoder/OneByteMap.h"
#include "detour/decoder/OpcodeRow.h"
#include "detour/decoder/PackedTable.h"
#include "detour/decoder/ThreeByteMaps.h"
#include "detour/decoder/TwoByteMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// The opcode maps and group tables as the decoder reads them: packed at
// compile time, each distinct row once (about 3 KB in all, where the plain
// tables would take 16 KB of a DLL that must stay small).

namespace vantrel::x86
{

// Numbered as a VEX prefix's mmmmm field selects the 0F maps.
enum class OpcodeMap : std::uint8_t
{
    OneByte,
    TwoByte,       // 0F xx
    ThreeByte0F38, // 0F 38 xx
    ThreeByte0F3A, // 0F 3A xx
};

namespace packing
{

inline constexpr std::size_t mapCount = 4;
inline constexpr std::size_t groupCount = std::size(groups::tables);

constexpr std::array<OpcodeRow, mapCount * 256> AllMaps()
{
    const OpcodeRow* const maps[mapCount] = {onebyte::map, twobyte::map, threebyte::map0F38,
                                             threebyte::map0F3A};
    std::array<OpcodeRow, mapCount * 256> rows{};
    for (std::size_t map = 0; map < mapCount; ++map)
    {
        for (std::size_t opcode = 0; opcode < 256; ++opcode)
        {
            rows[map * 256 + opcode] = maps[map][opcode];
        }
    }
    return rows;
}

constexpr std::array<GroupRow, groupCount * 8> AllGroupRows()
{
    std::array<GroupRow, groupCount * 8> rows{};
    for (std::size_t group = 0; group < groupCount; ++group)
    {
        for (std::size_t reg = 0; reg < 8; ++reg)
        {
            rows[group * 8 + reg] = groups::tables[group].rows[reg];
        }
    }
    return rows;
}

inline constexpr auto opcodeOrder = OrderRows(AllMaps());
inline constexpr auto opcodeRows = Pack<opcodeOrder.distinctCount>(AllMaps(), opcodeOrder);
inline constexpr auto groupOrder = OrderRows(AllGroupRows());
inline constexpr auto groupRows = Pack<groupOrder.distinctCount>(AllGroupRows(), groupOrder);
static_assert(ReadsBack(opcodeRows, AllMaps()));
static_assert(ReadsBack(groupRows, AllGroupRows()));

} // namespace packing

constexpr const OpcodeRow& RowAt(OpcodeMap map, std::uint8_t opcode)
{
    return packing::opcodeRows[static_cast<std::size_t>(map) * 256 + opcode];
}

constexpr const GroupRow& GroupRowFor(Group group, unsigned reg)
{
    return packing::groupRows[static_cast<std::size_t>(group) * 8 + (reg & 7)];
}

} // namespace vantrel::x86
