#pragma once

#include <cstdint>

// Entry points of the two game methods the plug-in detours, in the one
// 32-bit game build it serves. No version check is made before patching.
namespace HookTargets
{
inline constexpr std::uint32_t physicsMethodAddress = 0x00D1DA60;
inline constexpr std::uint32_t stateMethodAddress = 0x006533D0;
} // namespace HookTargets
