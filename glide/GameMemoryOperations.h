#pragma once

#include "glide/GameMemory.h"
#include "glide/GlideHooks.h"
#include "glide/GlidePhysics.h"

#include <cstdint>

// MotionStateOf copies a whole pointer, so with 8-byte pointers it would also take in the four
// bytes after the field.
static_assert(sizeof(void*) == 4, "the game memory table describes the 32-bit game");

struct GameMotionState;

// The game operations that GlidePhysicsStep needs, over the game's real
// memory.
struct GameMemoryOperations
{
    using Mover = GameMover*;
    using StepRecord = GameStepRecord*;
    using MotionState = GameMotionState*;

    float ReadModeValue()
    {
        return GameMemory::ReadAt<float>(
            reinterpret_cast<const void*>(GameMemory::modeValueAddress), 0);
    }

    // Loaded again on every call, so a caller that asks again after a write gets the pointer as it
    // then stands.
    MotionState MotionStateOf(Mover mover)
    {
        return GameMemory::ReadAt<MotionState>(mover, GameMemory::motionStatePointerOffset);
    }

    // Field by field rather than as one block, so that a caller that uses
    // only z leaves x and y unread and nothing passes through the stack.
    Velocity ReadVelocity(MotionState state)
    {
        return Velocity{GameMemory::ReadAt<float>(state, GameMemory::velocityOffset),
                        GameMemory::ReadAt<float>(state, GameMemory::velocityOffset + 4),
                        GameMemory::ReadAt<float>(state, GameMemory::velocityOffset + 8)};
    }

    void WriteVelocity(MotionState state, Velocity velocity)
    {
        GameMemory::WriteAt(state, GameMemory::velocityOffset, velocity.x);
        GameMemory::WriteAt(state, GameMemory::velocityOffset + 4, velocity.y);
        GameMemory::WriteAt(state, GameMemory::velocityOffset + 8, velocity.z);
    }

    // The glide keeps the movement as read until it knows the step is
    // finite, to write it back otherwise. Held in SSE registers, where the
    // scaling needs it anyway: left to itself GCC keeps that copy in two
    // general registers, which the hook has no free ones for, and every
    // glide step would save and restore two.
    Movement ReadMovement(StepRecord step)
    {
        float x = GameMemory::ReadAt<float>(step, GameMemory::movementOffset);
        float y = GameMemory::ReadAt<float>(step, GameMemory::movementOffset + 4);
        asm("" : "+x"(x), "+x"(y));
        return Movement{x, y};
    }

    void WriteMovement(StepRecord step, Movement movement)
    {
        GameMemory::WriteAt(step, GameMemory::movementOffset, movement.x);
        GameMemory::WriteAt(step, GameMemory::movementOffset + 4, movement.y);
    }

    // Calling the detoured method itself would enter PhysicsHook again. The trampoline must
    // already be stored when this runs.
    std::uint32_t RunOriginalPhysics(Mover mover, StepRecord step)
    {
        return reinterpret_cast<PhysicsMethod>(physicsTrampoline)(mover, step);
    }
};

static_assert(sizeof(Velocity) == 12 && sizeof(Movement) == 8,
              "velocity and movement are consecutive 32-bit floats in the game's objects");
