#pragma once

#include <atomic>

// The glide gate. Open from load; StateHook closes it when the game's state
// method passes state code 2, and any other code opens it again. One byte,
// read and written without a lock: a physics call may see a new value late,
// which is harmless.
extern std::atomic<bool> glideEnabled;

static_assert(sizeof(std::atomic<bool>) == 1 && std::atomic<bool>::is_always_lock_free,
              "the gate must be a single indivisible byte");
