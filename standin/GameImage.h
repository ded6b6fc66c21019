#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The stand-in owns the game's fixed addresses the simple way: the program is
// linked at the game's image base without relocations, and one large
// zero-filled static array covers everything from just above the program's
// own sections to past the mode value. The game's code and data are written
// into it at their real addresses.
namespace GameImage
{
inline constexpr std::uint32_t size = 0x1800000;

std::uint32_t Begin();
std::uint32_t End();

bool Covers(std::uint32_t address, std::uint32_t length);

// Empty when the array holds every fixed address the game uses; otherwise
// what is wrong, for the user.
std::string CheckFixedAddresses();

// A pointer to a fixed game address inside the array.
std::byte* At(std::uint32_t address);

template <class T> T& ObjectAt(std::uint32_t address)
{
    return *reinterpret_cast<T*>(At(address));
}
} // namespace GameImage
