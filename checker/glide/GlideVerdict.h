#pragma once

#include "gameworld/StandardFall.h"
#include "glide/GlidePhysics.h"
#include "settings/GlideSettings.h"

#include <array>
#include <optional>
#include <string>

// Whether a set of speeds still gives a glide, decided by running the
// plug-in's own glide step on the standard fall (gameworld/StandardFall.h) in
// each band and comparing what comes out with what the defaults give there.

// A speed more than this many times the defaults' in the same band (or a
// forward movement less than the defaults' divided by it) is no glide.
inline constexpr float glideBreakFactor = 1000.0f;

struct GlideBandSample
{
    const char* name; // in a player's words: "glide", "lift-up", "lift-down"
    float modeValue;  // a mode value well inside the band
};

inline constexpr std::array<GlideBandSample, 3> glideBands = {{
    {"glide", glideSampleMode},
    {"lift-up", liftUpSampleMode},
    {"lift-down", liftDownSampleMode},
}};

enum class GlideBreak
{
    LeftAsItWas,       // the step would overflow, so the plug-in leaves the fall alone
    NoForwardMovement, // the movement is gone, or goes backwards
    FallBecomesClimb,  // in the glide band the descent is turned upwards
    VerticalTooFast,   // beyond glideBreakFactor times the defaults' vertical speed
    ForwardTooFast,    // beyond glideBreakFactor times the defaults' movement
};

// The standard fall in one band, after the step.
struct GlideBandResult
{
    GlideBandSample band;
    Velocity velocity;                // with the settings judged
    Movement movement;                // with the settings judged
    float defaultVertical;            // what the defaults give
    std::optional<GlideBreak> broken; // the first rule it fails, in GlideBreak's order
};

struct GlideVerdict
{
    std::array<GlideBandResult, glideBands.size()> bands;

    // The first band, in glideBands' order, that breaks; nullptr for a glide.
    const GlideBandResult* FirstBroken() const;
};

GlideVerdict JudgeGlide(const GlideSettings& settings);

// What the plug-in does with a step that would hand the game an infinity or
// a NaN, in a player's words.
inline constexpr const char* leftAsItWasConsequence =
    "the plug-in then leaves the fall as the game had it, so there is no glide in that band";

// Why the first broken band breaks, in one line of a player's words with the
// figure from the standard fall, such as "in the glide a fall of -9 becomes
// -90000000 (the defaults give -6)" or "in lift-up ...". Empty for a glide that does not break.
std::string GlideBreakReason(const GlideVerdict& verdict);

// What the plug-in then does, when that is not the glide the player may
// expect: the line under the reason for a step it refuses. Empty otherwise.
std::string GlideBreakConsequence(const GlideVerdict& verdict);

// The reason and, under it, the consequence, when there is one.
std::string GlideBreakLines(const GlideVerdict& verdict);
