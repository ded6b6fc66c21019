#pragma once

#include "gameworld/GameWorld.h"
#include "standin/GameObjects.h"

#include <cstdint>
#include <string>
#include <vector>

// The game's two methods that the plug-in detours, as machine code at their
// fixed addresses, and the C++ that does their work once their own frames are
// set up.

// Which first bytes the methods start with. The unrelocatable builds give one
// method an opening that no detouring facility can move into a trampoline,
// to see that a failed detour leaves it alone.
enum class GameBuild
{
    Standard,
    UnrelocatableStateMethod,
    UnrelocatablePhysicsMethod,
};

// What the game's own physics method found when it ran, and what it returned.
struct PhysicsMethodCall
{
    GameMover* mover;
    GameStepRecord* step;
    GameVector3 velocity;
    GameVector2 movement;
    std::uint32_t result;
};

// The registers and stack as the game's own state method found them on
// entry, pushed by its machine code in this order.
struct StateMethodEntry
{
    std::uint32_t ecx;
    std::uint32_t edx;
    std::uint32_t ebx;
    std::uint32_t ebp;
    std::uint32_t edi;
    std::uint32_t entryEsp;
    std::uint32_t returnAddress;
    GameStateRecord* record;
};

struct StateMethodCall
{
    StateMethodEntry entry;
    std::int32_t stateCode;
    std::uint32_t result;
};

struct GameMethodLog
{
    std::uint32_t physicsCalls;
    PhysicsMethodCall lastPhysics;
    std::uint32_t stateCalls;
    StateMethodCall lastState;
};

extern GameMethodLog gameMethodLog;

// Writes both methods (in the chosen build) into the game image, then makes
// their pages executable and read-only, as a game's code is. Empty on success, otherwise a message
// for the user.
std::string InstallGameCode(GameBuild build = GameBuild::Standard);

// The bytes InstallGameCode wrote for each method, whole.
const std::vector<std::uint8_t>& PhysicsMethodCode();
const std::vector<std::uint8_t>& StateMethodCode();

// The game calling its own methods at their fixed addresses, as compiled game
// code would: the mover or the owner in ECX, the record on the stack.
std::uint32_t CallPhysicsMethod(GameMover* mover, GameStepRecord* step);
std::uint32_t CallStateMethod(GameStateOwner* owner, GameStateRecord* record);

// The game's physics, the part of its physics method after the frame is set
// up: records what it finds, moves the body by the step's movement and its
// vertical velocity, and lets gravity (gameGravity) act on the vertical
// velocity.
std::uint32_t RunGamePhysics(GameMover* mover, GameStepRecord* step);
