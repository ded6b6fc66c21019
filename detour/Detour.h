#pragma once

#include "detour/TrampolinePool.h"

// Redirects the function at target to replacement: its first five bytes
// become a jmp rel32 to replacement, so every later call arrives there with
// the caller's stack and registers untouched. Returns a trampoline that runs
// the instructions the jump overwrote, moved, and continues in the target
// after them: calling or jumping to it with the target's arguments runs the
// target as it was. The bytes after the jump stay as they were, so writing
// back the first five bytes gives back the target's own code whole.
//
// Returns null, with the target byte-for-byte unchanged and no memory kept,
// when the first instructions cannot be moved (see RelocationStatus), a
// memory service fails, or the target's first maxPatchedLength bytes cannot
// all be read (an address the process does not map, a no-access or guard
// page). That is the most the relocation may read, and it is checked before
// any of it is, so a function whose first instructions end just short of
// unreadable memory is refused as well. Also refused: a target whose first
// byte lies on a page without execute access (it is data, not code), and a
// target that already starts with the jmp rel32 to this same replacement (a
// second install would send the replacement's calls through its trampoline
// back into itself). A target that already starts with another hook's jmp
// rel32, or its push imm32 / ret, is chained: the trampoline jumps on to that
// hook itself.
//
// Hooks are never removed. Not thread-safe: install on one thread, before
// other threads can call the target or any earlier trampoline.

// Trampolines from the process's own pool, which is never freed.
void* InstallDetour(void* target, void* replacement) noexcept;

// Trampolines from pool, memory services from its backend; the trampolines
// last as long as pool.
void* InstallDetour(void* target, void* replacement, TrampolinePool& pool) noexcept;
