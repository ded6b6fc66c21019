#pragma once

#include <cstddef>
#include <cstdint>

// Where the glide finds what it reads and writes inside the game, for the one
// 32-bit game build the plug-in serves. Byte offsets from the start of each
// object; all of it belongs to the game.
namespace GameMemory
{
// A 32-bit float that selects the glide mode.
inline constexpr std::uint32_t modeValueAddress = 0x01B16218;

// mover + 0x298 holds a pointer to the mover's motion state.
inline constexpr std::size_t motionStatePointerOffset = 0x298;

// motion state + 0x40, + 0x44, + 0x48: velocity x, y, z (z vertical).
inline constexpr std::size_t velocityOffset = 0x40;

// step record + 0x10, + 0x14: the step's horizontal movement x, y.
inline constexpr std::size_t movementOffset = 0x10;

// state record + 0x0C: the 32-bit state code.
inline constexpr std::size_t stateCodeOffset = 0x0C;
} // namespace GameMemory
