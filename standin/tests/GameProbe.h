#pragma once

#include "detour/CodeBytes.h"
#include "standin/GameMethods.h"
#include "standin/GameObjects.h"
#include "standin/Scenario.h"
#include "testing/MethodCallSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

// Single calls of the game's methods at their fixed addresses, as the game
// makes them, with what the game's own method then saw.

struct PhysicsOutcome
{
    GameVector3 velocitySeen;
    GameVector2 movementSeen;
    std::uint32_t returned;  // what the call gave back to the game
    std::uint32_t ownResult; // what the game's own method returned
    std::uint32_t ownRuns;   // how often the game's own method ran in the call
};

PhysicsOutcome CallPhysicsOnce(float modeValue, GameVector3 velocity, GameVector2 movement);

void SetModeValue(float modeValue);

// Sends one state code through the game's state method; returns what the
// call returned.
std::uint32_t SendStateCode(std::int32_t stateCode);

// A call of a game method at target from hand-written code, with this object
// in ECX, the record as the stack argument, a pattern in every other register
// and the stack biased below 16-byte alignment.
MethodCallSetup RegisterCall(std::uint32_t target, std::uint32_t ecx, std::uint32_t argument,
                             std::uint32_t bias);

// What every caller of either method may rely on: the callee removed its one
// stack argument and kept the registers it must keep.
void ExpectCalleeConventionKept(const MethodCallSetup& setup);

// What every caller of the state method may rely on, plug-in or not: the
// game's own method saw the call exactly as it was made, and its result and
// convention came back.
void ExpectStateCallHonoured(const MethodCallSetup& setup, std::uint32_t returned,
                             const GameStateRecord& record);

// Floats compare by their bits: the glide must round exactly as specified,
// and NaN or -0.0 must come through as they are.
bool operator==(const GameVector3& a, const GameVector3& b);
bool operator==(const GameVector2& a, const GameVector2& b);
void PrintTo(const GameVector3& v, std::ostream* out);
void PrintTo(const GameVector2& v, std::ostream* out);

// Every step of two runs of a scenario agrees, bit for bit; each step's
// result is the game's own method's result.
void ExpectSameTrace(std::span<const StepTrace> expected, std::span<const StepTrace> actual);
