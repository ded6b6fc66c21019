#pragma once

#include "detour/decoder/X86Decoder.h"

#include <cstddef>
#include <cstdint>

namespace vantrel::x86
{

// Reads an instruction's bytes in order and refuses to go past the
// architectural limit, so that the decoder never touches a byte beyond the
// fifteenth even when the code ahead is not an instruction at all.
class CodeReader
{
  public:
    explicit CodeReader(const std::uint8_t* code) : code(code) {}

    bool Next(std::uint8_t& byte)
    {
        if (!Peek(byte))
        {
            return false;
        }
        ++position;
        return true;
    }

    bool Peek(std::uint8_t& byte) const
    {
        if (position >= maxX86InstructionLength)
        {
            return false;
        }
        byte = code[position];
        return true;
    }

    // Consumes count bytes without looking at them (displacements).
    bool Skip(std::size_t count)
    {
        if (position + count > maxX86InstructionLength)
        {
            return false;
        }
        position += count;
        return true;
    }

    // A little-endian signed value of 1, 2 or 4 bytes (branch displacements).
    bool NextSigned(std::size_t size, std::int32_t& value)
    {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            std::uint8_t byte = 0;
            if (!Next(byte))
            {
                return false;
            }
            bits |= std::uint32_t{byte} << (8 * i);
        }
        const unsigned unusedBits = 32 - 8 * static_cast<unsigned>(size);
        value = static_cast<std::int32_t>(bits << unusedBits) >> unusedBits;
        return true;
    }

    std::size_t Position() const { return position; }

  private:
    const std::uint8_t* code;
    std::size_t position = 0;
};

} // namespace vantrel::x86
