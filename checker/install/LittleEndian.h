#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The numbers of a Windows program file, least significant byte first. The
// caller has checked that they lie inside the bytes.

inline std::uint16_t Word(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline std::uint32_t Dword(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(Word(bytes, at)) |
           static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}
