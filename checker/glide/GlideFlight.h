#pragma once

#include "checker/glide/GlideVerdict.h"
#include "settings/GlideSettings.h"

#include <array>
#include <cstddef>
#include <vector>

// A body falling from a height through the four phases of a glide, one
// physics step after another, with the plug-in's own glide step in front of
// a plain stand-in for the game's method: the game's mode value selects the
// phase, the glide step rewrites velocity and movement, and the stand-in
// moves the body and lets gravity act (gameworld/GameWorld.h).

struct FlightPoint
{
    float distance; // horizontal, game units from the start
    float altitude; // game units above the ground
};

struct FlightPhase
{
    const char* name;
    float modeValue;   // what the game's mode value holds during the phase
    std::size_t steps; // how long it lasts; the last phase lasts until landing
};

inline constexpr std::array<FlightPhase, 4> flightPhases = {{
    {"fall", 0.0f, 45},
    {glideBands[0].name, glideBands[0].modeValue, 240},
    {glideBands[1].name, glideBands[1].modeValue, 120},
    {glideBands[2].name, glideBands[2].modeValue, 0},
}};

inline constexpr float flightStartAltitude = 400.0f;
inline constexpr float flightStepMovement = 1.0f;   // forward movement the game asks for per step
inline constexpr std::size_t flightMaxSteps = 6000; // a glide still in the air stops here

inline constexpr std::size_t phaseNotReached = static_cast<std::size_t>(-1);

enum class FlightEnd
{
    Landed,
    StillInAir, // after flightMaxSteps, and not climbing
    NeverLands, // after flightMaxSteps, climbing in the last phase, which never ends
    Broke,      // a speed or a position became infinite or not a number
};

struct Flight
{
    GlideSettings settings;
    std::vector<FlightPoint> points; // one per step, from the start
    // Index into points where each phase starts; phaseNotReached for a phase
    // the body never reached.
    std::array<std::size_t, flightPhases.size()> phaseStarts{};
    FlightEnd end = FlightEnd::Landed;
};

// Flies the body from flightStartAltitude through every phase with settings,
// one game step at a time, until it lands or FlightEnd says why it stopped.
Flight SimulateFlight(const GlideSettings& settings);
