#pragma once

#include "glide/GlideHooks.h"
#include "glide/GlidePhysics.h"

#include <cstddef>
#include <cstdint>

// The benchmark's own small game, enough to run the real hooks over real
// machine code: a physics method and a state method compiled with ordinary
// prologues so the detour facility can relocate them, objects laid out at the
// game's offsets, and the game's mode value at its fixed address.

namespace BenchGameLayout
{
// Fields of the benchmark game's objects that the plug-in does not know about; they
// sit at offsets the game memory table leaves free.
inline constexpr std::size_t stepTimeOffset = 0x00;   // float seconds
inline constexpr std::size_t stepTokenOffset = 0x04;  // returned by the physics method
inline constexpr std::size_t stepSeenVelocity = 0x18; // velocity the method found
inline constexpr std::size_t stepSeenMovement = 0x24; // movement the method found
inline constexpr std::size_t stepResultOffset = 0x2C; // what the method returned
inline constexpr std::size_t stepSize = 0x30;
inline constexpr std::size_t positionOffset = 0x30; // in the motion state
inline constexpr std::size_t motionStateSize = 0x50;
inline constexpr std::size_t moverSize = 0x2A0;
inline constexpr std::size_t stateCodeRecordSize = 0x10;
} // namespace BenchGameLayout

// The physics method, in two identical copies at two addresses: copy 1 is
// the one InstallBenchGameDetours detours, copy 0 stays as compiled, so one run
// can compare a detoured call with a plain one.
template <int Copy> PhysicsMethodType BenchGamePhysicsStep;
extern template PhysicsMethodType BenchGamePhysicsStep<0>;
extern template PhysicsMethodType BenchGamePhysicsStep<1>;
inline constexpr PhysicsMethod undetouredPhysicsMethod = &BenchGamePhysicsStep<0>;
inline constexpr PhysicsMethod detouredPhysicsMethod = &BenchGamePhysicsStep<1>;

// The game's state method: a member function (object in ECX) whose one stack
// argument is the state record. It records the code it was given.
VANTREL_SILENCE_NON_MEMBER_THISCALL_BEGIN
using StateMethodType = std::uint32_t VANTREL_THISCALL(void* self,
                                                       const void* stateRecord) noexcept;
VANTREL_SILENCE_NON_MEMBER_THISCALL_END
StateMethodType BenchGameStateMethod;
extern std::int32_t lastStateCodeSeen;

// One mover with its motion state and one step record, as the game would
// pass them.
struct BenchGameObjects
{
    alignas(16) std::byte mover[BenchGameLayout::moverSize] = {};
    alignas(16) std::byte motionState[BenchGameLayout::motionStateSize] = {};
    alignas(16) std::byte step[BenchGameLayout::stepSize] = {};

    BenchGameObjects();
    BenchGameObjects(const BenchGameObjects&) = delete;
    BenchGameObjects& operator=(const BenchGameObjects&) = delete;

    GameMover* Mover() { return reinterpret_cast<GameMover*>(mover); }
    GameStepRecord* Step() { return reinterpret_cast<GameStepRecord*>(step); }

    void SetVelocity(Velocity velocity);
    Velocity GetVelocity() const;
    void SetMovement(Movement movement);
    Movement GetMovement() const;
    void SetToken(std::uint32_t token);
    Velocity SeenVelocity() const;
    Movement SeenMovement() const;
    std::uint32_t ReturnedResult() const;
    // Overwrites what the method noted, so a call that never reached it shows.
    void ForgetSeen();
};

// Takes the page that holds the game's mode value (GameMemory::modeValueAddress) for
// this process, once. False, with a message on stderr, if it cannot.
bool OwnModeValuePage();
void SetModeValue(float modeValue);

// Detours copy 1 of the physics method to PhysicsHook and BenchGameStateMethod to
// StateHook, storing the trampolines as the plug-in's start-up does. Runs
// once; false, with a message on stderr, if either detour fails.
bool InstallBenchGameDetours();

// Runs a state record with this code through the (detoured) state method and
// returns that method's result.
std::uint32_t PassStateCode(std::int32_t stateCode);
