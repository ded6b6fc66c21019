#pragma once

#include "HookConventions.h"

#include <cstdint>

// The game's objects, reached only through the byte offsets in GameMemory.h.
struct GameMover;
struct GameStepRecord;

// The game's physics method, as the trampoline runs it: mover in ECX, the
// step record as the one stack argument, a 32-bit result in EAX.
VANTREL_SILENCE_NON_MEMBER_THISCALL_BEGIN
using PhysicsMethodType = std::uint32_t VANTREL_THISCALL(GameMover* mover,
                                                         GameStepRecord* step) noexcept;
VANTREL_SILENCE_NON_MEMBER_THISCALL_END
using PhysicsMethod = PhysicsMethodType*;

// Code addresses that run the game's own methods as they were before the
// detour. Null from load; start-up stores each once, before the game can call
// the detoured method, and nothing clears them.
extern "C" void* physicsTrampoline;
extern "C" void* stateTrampoline;

// Stands in front of the game's physics method, with its convention: applies
// the glide to the mover's velocity and the step's movement, then returns
// what the game's own method returns. Written in assembly (so its symbol is
// pinned here), because it runs on every physics step of the game and no
// compiler gives the closed gate a path as short as a test and a jump.
PhysicsMethodType PhysicsHook asm(VANTREL_ASM_NAME(PhysicsHook));

// Stands in front of the game's state method. Not callable from C++: it sets
// the glide gate from the state code and jumps on into stateTrampoline with
// the stack and every register but EAX and the flags as the game set them, so
// the game's own method returns straight to the game with its own result.
extern "C" void StateHook() noexcept;
