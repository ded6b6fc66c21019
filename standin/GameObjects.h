#pragma once

#include "glide/GameMemory.h"

#include <cstddef>
#include <cstdint>

// The stand-in game's own objects. The fields the plug-in relies on sit at the
// offsets of its memory table (glide/GameMemory.h), so an offset moved there
// moves here with it; the checks below fail the build if alignment would push
// a field past its offset.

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
    std::byte reserved[GameMemory::velocityOffset];
    GameVector3 velocity;
    GameVector3 position;
};

struct GameMover
{
    std::byte reserved[GameMemory::motionStatePointerOffset];
    GameMotionState* motionState;
    GameVector2 controls; // the horizontal velocity the player asks for
};

struct GameStepRecord
{
    std::byte reserved[GameMemory::movementOffset];
    GameVector2 movement; // this step's horizontal displacement
    float deltaTime;      // seconds
};

struct GameStateRecord
{
    std::byte reserved[GameMemory::stateCodeOffset];
    std::int32_t stateCode;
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
