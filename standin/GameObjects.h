#pragma once

#include "glide/GameMemory.h"

#include <cstddef>
#include <cstdint>

// The stand-in game's own objects. The offsets the plug-in relies on are
// written out here as the game defines them and checked against the
// plug-in's memory table below, so a slip on either side fails the build.

struct GameVector2
{
    float x;
    float y;
};

struct GameVector3
{
    float x;
    float y;
    float z; // vertical, up is positive
};

struct GameMotionState
{
    std::byte reserved[0x40];
    GameVector3 velocity; // +0x40
    GameVector3 position; // +0x4C
};

struct GameMover
{
    std::byte reserved[0x298];
    GameMotionState* motionState; // +0x298
    GameVector2 controls;         // the horizontal velocity the player asks for
};

struct GameStepRecord
{
    std::byte reserved[0x10];
    GameVector2 movement; // +0x10, this step's horizontal displacement
    float deltaTime;      // +0x18, seconds
};

struct GameStateRecord
{
    std::byte reserved[0x0C];
    std::int32_t stateCode; // +0x0C
};

// Whatever the game's state method is a member of; the stand-in passes one
// in ECX the way the game passes its this pointer.
struct GameStateOwner
{
    std::int32_t currentStateCode;
};

static_assert(offsetof(GameMotionState, velocity) == GameMemory::velocityOffset);
static_assert(offsetof(GameMover, motionState) == GameMemory::motionStatePointerOffset);
static_assert(offsetof(GameStepRecord, movement) == GameMemory::movementOffset);
static_assert(offsetof(GameStateRecord, stateCode) == GameMemory::stateCodeOffset);
static_assert(sizeof(GameMotionState*) == 4, "the game is a 32-bit program");
