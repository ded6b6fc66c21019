#pragma once

#include <atomic>
#include <cstdint>

// The glide gate. Open from load; the game's state method closes it with
// state code 2 and any other code opens it again. One byte, read and written
// without a lock: a physics call may see a new value late, which is harmless.
extern std::atomic<bool> glideEnabled;

static_assert(sizeof(std::atomic<bool>) == 1 && std::atomic<bool>::is_always_lock_free,
              "the gate must be a single indivisible byte");

inline constexpr std::int32_t glideOffStateCode = 2;

// The whole 32-bit code counts: 258 has 2 as its lowest byte and still opens.
constexpr bool StateCodeOpensGate(std::int32_t stateCode)
{
    return stateCode != glideOffStateCode;
}
