#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// A table whose rows repeat a great deal (an opcode map holds a few dozen
// shapes in 256 rows) stored as each distinct row once and, per position, the
// one-byte number of its row. It is built at compile time from the readable
// tables, which then take no space in the binary: only this form is used at
// run time.

namespace vantrel::x86
{

template <typename Row, std::size_t size, std::size_t distinctCount> struct PackedTable
{
    std::array<std::uint8_t, size> index{};
    std::array<Row, distinctCount> distinct{};

    constexpr const Row& operator[](std::size_t position) const
    {
        return distinct[index[position]];
    }
};

// The positions of a table's rows in row order, and how many distinct rows
// there are: the first step of packing, kept apart so that the second can
// size its list of distinct rows.
template <std::size_t size> struct RowOrder
{
    std::array<std::uint16_t, size> positions{};
    std::size_t distinctCount = 0;
};

// Sorting keeps the compile-time work near n log n row comparisons, well
// inside what compilers allow a constant expression.
template <typename Row, std::size_t size>
constexpr RowOrder<size> OrderRows(const std::array<Row, size>& rows)
{
    static_assert(size <= 65536, "a position must fit in 16 bits");
    RowOrder<size> order;
    for (std::size_t i = 0; i < size; ++i)
    {
        order.positions[i] = static_cast<std::uint16_t>(i);
    }
    std::sort(order.positions.begin(), order.positions.end(),
              [&rows](std::uint16_t a, std::uint16_t b) { return rows[a] < rows[b]; });
    for (std::size_t k = 0; k < size; ++k)
    {
        if (k == 0 || rows[order.positions[k - 1]] < rows[order.positions[k]])
        {
            ++order.distinctCount;
        }
    }
    return order;
}

template <std::size_t distinctCount, typename Row, std::size_t size>
consteval PackedTable<Row, size, distinctCount> Pack(const std::array<Row, size>& rows,
                                                     const RowOrder<size>& order)
{
    static_assert(distinctCount <= 256, "a row number must fit in a byte");
    PackedTable<Row, size, distinctCount> table;
    std::size_t number = 0;
    for (std::size_t k = 0; k < size; ++k)
    {
        const std::uint16_t position = order.positions[k];
        if (k > 0 && rows[order.positions[k - 1]] < rows[position])
        {
            ++number;
        }
        table.distinct[number] = rows[position];
        table.index[position] = static_cast<std::uint8_t>(number);
    }
    return table;
}

// Whether every position of the packed table reads back its original row.
template <typename Row, std::size_t size, std::size_t distinctCount>
constexpr bool ReadsBack(const PackedTable<Row, size, distinctCount>& table,
                         const std::array<Row, size>& rows)
{
    for (std::size_t i = 0; i < size; ++i)
    {
        if (table[i] != rows[i])
        {
            return false;
        }
    }
    return true;
}

} // namespace vantrel::x86
