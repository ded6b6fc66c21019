#pragma once

#include "GlideMode.h"
#include "settings/GlideSettings.h"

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

    const Movement movement = game.ReadMovement(step);
    game.WriteMovement(
        step, Movement{movement.x * settings.Forward_Speed, movement.y * settings.Forward_Speed});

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
