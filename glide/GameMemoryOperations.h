#pragma once

#include "GameMemory.h"
#include "GlideHooks.h"
#include "GlidePhysics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(sizeof(void*) == 4, "the game memory table describes the 32-bit game");

struct GameMotionState;

// The game operations that GlidePhysicsStep needs, over the game's real
// memory. The objects are the game's, so every field is copied out and in by
// bytes at its offset rather than through a type of ours.
struct GameMemoryOperations
{
    using Mover = GameMover*;
    using StepRecord = GameStepRecord*;
    using MotionState = GameMotionState*;

    template <class Value> static Value ReadAt(const void* object, std::size_t offset)
    {
        Value value;
        std::memcpy(&value, static_cast<const std::byte*>(object) + offset, sizeof value);
        return value;
    }

    template <class Value> static void WriteAt(void* object, std::size_t offset, const Value& value)
    {
        std::memcpy(static_cast<std::byte*>(object) + offset, &value, sizeof value);
    }

    float ReadModeValue()
    {
        return ReadAt<float>(reinterpret_cast<const void*>(GameMemory::modeValueAddress), 0);
    }

    MotionState MotionStateOf(Mover mover)
    {
        return ReadAt<MotionState>(mover, GameMemory::motionStatePointerOffset);
    }

    // Field by field rather than as one block, so that a caller that uses
    // only z leaves x and y unread and nothing passes through the stack.
    Velocity ReadVelocity(MotionState state)
    {
        return Velocity{ReadAt<float>(state, GameMemory::velocityOffset),
                        ReadAt<float>(state, GameMemory::velocityOffset + 4),
                        ReadAt<float>(state, GameMemory::velocityOffset + 8)};
    }

    void WriteVelocity(MotionState state, Velocity velocity)
    {
        WriteAt(state, GameMemory::velocityOffset, velocity.x);
        WriteAt(state, GameMemory::velocityOffset + 4, velocity.y);
        WriteAt(state, GameMemory::velocityOffset + 8, velocity.z);
    }

    Movement ReadMovement(StepRecord step)
    {
        return Movement{ReadAt<float>(step, GameMemory::movementOffset),
                        ReadAt<float>(step, GameMemory::movementOffset + 4)};
    }

    void WriteMovement(StepRecord step, Movement movement)
    {
        WriteAt(step, GameMemory::movementOffset, movement.x);
        WriteAt(step, GameMemory::movementOffset + 4, movement.y);
    }

    std::uint32_t RunOriginalPhysics(Mover mover, StepRecord step)
    {
        return reinterpret_cast<PhysicsMethod>(physicsTrampoline)(mover, nullptr, step);
    }
};

static_assert(sizeof(Velocity) == 12 && sizeof(Movement) == 8,
              "velocity and movement are consecutive 32-bit floats in the game's objects");
