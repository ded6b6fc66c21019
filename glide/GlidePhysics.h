#pragma once

#include "glide/GlideMode.h"
#include "settings/GlideSettings.h"

#include <cmath>
#include <cstdint>

struct Velocity
{
    float x;
    float y;
    float z; // vertical; negative is downward
};

struct Movement
{
    float x;
    float y;
};

// x - x is zero for every finite x and NaN for an infinity or a NaN, so each
// test is a subtraction and one unordered comparison, with no constant to
// load. (Only exact arithmetic keeps it: no build of the plug-in may assume
// finite math.)
inline bool IsFinite(float value)
{
    const float zero = value - value;
    return !std::isunordered(zero, zero);
}

inline bool BothFinite(float a, float b)
{
    return !std::isunordered(a - a, b - b);
}

// One call of the game's physics method, with the glide applied in front of
// it. Game supplies the only operations the glide needs of the game:
//
//   float ReadModeValue()
//   MotionState MotionStateOf(Mover)           the mover's motion state pointer
//   Velocity ReadVelocity(MotionState)
//   void WriteVelocity(MotionState, Velocity)
//   Movement ReadMovement(StepRecord)
//   void WriteMovement(StepRecord, Movement)
//   std::uint32_t RunOriginalPhysics(Mover, StepRecord)
//
// In the plug-in these are the game's own memory and its method behind the
// trampoline; in tests they are a double that records what happens. The
// speeds and the gate come in as arguments: only the hook's entry reads the
// plug-in's own, so a preview or a model can run the step with settings of
// its choosing while the plug-in's stay as they are.
//
// The step is split at the gate: ApplyGlide is everything the open gate
// allows before the game's own method runs, so that a hook entry that has
// tested the gate itself can go on with just that. It leaves at the first
// test that fails, and reads the velocity only once the band says it matters
// (reading it has no effect on the game).
template <class Game>
void ApplyGlide(Game& game, const GlideSettings& settings, typename Game::Mover mover,
                typename Game::StepRecord step)
{
    const float modeValue = game.ReadModeValue();
    if (!GlideModeFor(modeValue).glide)
    {
        return;
    }

    // Zero, negative zero and NaN are not a descent.
    if (!(game.ReadVelocity(game.MotionStateOf(mover)).z < 0.0f))
    {
        return;
    }

    // Nothing infinite or NaN is ever handed to the game: its own arithmetic
    // would carry it into the body's position, and a saved game keeps it. A
    // step that would overflow leaves both objects as the game had them, as
    // outside the band, and the next call is judged anew.
    const Movement movement = game.ReadMovement(step);
    const Movement scaled{movement.x * settings.Forward_Speed, movement.y * settings.Forward_Speed};
    if (!BothFinite(scaled.x, scaled.y))
    {
        return;
    }
    game.WriteMovement(step, scaled);

    // The movement write may have touched the velocity (the game owns both
    // objects), so the descent is taken as it stands now.
    float w = game.ReadVelocity(game.MotionStateOf(mover)).z / settings.Falling_Speed;
    // Worked out again here rather than kept from the band test: otherwise
    // the compiler folds the lift comparisons into that test, and every call
    // outside the band pays for them.
    const GlideMode mode = GlideModeFor(modeValue);
    // The two lift bands exclude each other.
    if (mode.liftUp)
    {
        w = settings.LiftUp_Speed + w;
    }
    else if (mode.liftDown)
    {
        w = w - settings.LiftDown_Speed;
    }
    if (!IsFinite(w))
    {
        // The movement goes back as it was read, and with it whatever of the
        // velocity the two may share.
        game.WriteMovement(step, movement);
        return;
    }
    game.WriteVelocity(game.MotionStateOf(mover), Velocity{0.0f, 0.0f, w});
}

inline constexpr std::int32_t glideOffStateCode = 2;

// The gate's rule, for a model that keeps its own gate. The whole 32-bit code
// counts: 258 has 2 as its lowest byte and still opens.
constexpr bool StateCodeOpensGate(std::int32_t stateCode)
{
    return stateCode != glideOffStateCode;
}

template <class Game>
std::uint32_t GlidePhysicsStep(Game& game, const GlideSettings& settings, bool gateOpen,
                               typename Game::Mover mover, typename Game::StepRecord step)
{
    if (gateOpen)
    {
        ApplyGlide(game, settings, mover, step);
    }
    return game.RunOriginalPhysics(mover, step);
}
