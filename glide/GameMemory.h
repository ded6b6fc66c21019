#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// state record + 0x0C: the 32-bit state code. Also a macro, because the state
// hook's assembly needs it as text.
#define VANTREL_STATE_CODE_OFFSET 0x0C
inline constexpr std::size_t stateCodeOffset = VANTREL_STATE_CODE_OFFSET;

// The objects are the game's, so a field is copied out and in by bytes at its
// offset rather than through a type of ours.
template <class Value> Value ReadAt(const void* object, std::size_t offset)
{
    Value value;
    std::memcpy(&value, static_cast<const std::byte*>(object) + offset, sizeof value);
    return value;
}

template <class Value> void WriteAt(void* object, std::size_t offset, const Value& value)
{
    std::memcpy(static_cast<std::byte*>(object) + offset, &value, sizeof value);
}
} // namespace GameMemory
