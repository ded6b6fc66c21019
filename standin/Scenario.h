#pragma once

#include "gameworld/GameWorld.h"
#include "standin/GameObjects.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A falling body driven through phases. Each phase sets the game's mode
// value, may send one state code through the state method when it starts,
// and then steps the body a number of times through the physics method.
struct ScenarioPhase
{
    const char* name;
    float modeValue;
    std::optional<std::int32_t> stateCode; // sent when the phase starts
    int steps;
};

// The demo: a plain fall outside the glide band, a glide, lift-up, lift-down,
// then the game switching the glide off with code 2 and on again with code 1.
inline constexpr std::array<ScenarioPhase, 6> demoScenario = {{
    {"fall (mode 0)", 0.0f, std::nullopt, 30},
    {"glide (mode 400)", 400.0f, std::nullopt, 90},
    {"lift-up (mode 450)", 450.0f, std::nullopt, 60},
    {"lift-down (mode 350)", 350.0f, std::nullopt, 60},
    {"glide off (code 2)", 400.0f, 2, 30},
    {"glide on (code 1)", 400.0f, 1, 60},
}};

// The body starts at rest in the air and its controls ask for a steady
// horizontal speed, in game units (per second); the game steps as the world
// of our stand-in games does.
struct ScenarioStart
{
    GameVector3 position{0.0f, 0.0f, 400.0f};
    GameVector2 controls{60.0f, 15.0f};
    float deltaTime = gameStepSeconds;
};

// One step as the game saw it: what it set up before calling its physics
// method, what its own method found, and where the body ended up.
struct StepTrace
{
    int phase;
    int step; // within the phase, from 0
    float modeValue;
    GameVector3 velocityBefore;
    GameVector2 movementBefore;
    GameVector3 velocitySeen; // by the game's own method, after any detour
    GameVector2 movementSeen;
    GameVector3 positionAfter;
    GameVector3 velocityAfter;
    std::uint32_t result;    // what the call returned to the game
    std::uint32_t ownResult; // what the game's own method returned
};

struct PhaseSummary
{
    std::string name;
    int steps;
    float altitudeLost;
    float horizontalDistance;
    float finalVerticalSpeed;
};

// How the scenario reaches the game's methods: through their fixed addresses
// in the stand-in, or through a model in tests.
struct ScenarioGame
{
    std::function<std::uint32_t(GameMover*, GameStepRecord*)> physics;
    std::function<void(std::int32_t stateCode)> sendStateCode;
    std::function<void(float modeValue)> setModeValue;
};

// The stand-in's game: the mode value at its fixed address, both methods
// called at theirs.
ScenarioGame FixedAddressGame();

std::vector<StepTrace> RunScenario(std::span<const ScenarioPhase> phases, const ScenarioGame& game,
                                   const ScenarioStart& start = {});

std::vector<PhaseSummary> SummarisePhases(std::span<const ScenarioPhase> phases,
                                          std::span<const StepTrace> trace,
                                          const ScenarioStart& start = {});
