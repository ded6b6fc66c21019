#pragma once

#include <cstdint>

// The one 32-bit game build the plug-in serves, and the entry points of the
// two game methods it detours there. Another build holds other code at these
// addresses, so the plug-in declines to load into any other.
namespace HookTargets
{
// Game build 1.9.32.0, as the host reports it in the interface's
// runtimeVersion.
inline constexpr std::uint32_t gameRuntimeVersion = 0x09200000;

inline constexpr std::uint32_t physicsMethodAddress = 0x00D1DA60;
inline constexpr std::uint32_t stateMethodAddress = 0x006533D0;
} // namespace HookTargets
