#pragma once

#include "GlideGate.h"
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
// trampoline; in tests they are a double that records what happens.
template <class Game>
std::uint32_t GlidePhysicsStep(Game& game, typename Game::Mover mover,
                               typename Game::StepRecord step)
{
    if (!glideEnabled.load(std::memory_order_relaxed))
    {
        return game.RunOriginalPhysics(mover, step);
    }

    const GlideMode mode = GlideModeFor(game.ReadModeValue());
    const Velocity velocity = game.ReadVelocity(game.MotionStateOf(mover));

    // Zero, negative zero and NaN are not a descent.
    if (velocity.z < 0.0f && mode.glide)
    {
        const Movement movement = game.ReadMovement(step);
        game.WriteMovement(step, Movement{movement.x * glideSettings.Forward_Speed,
                                          movement.y * glideSettings.Forward_Speed});

        // The movement write may have touched the velocity (the game owns
        // both objects), so the descent is taken as it stands now.
        float w = game.ReadVelocity(game.MotionStateOf(mover)).z / glideSettings.Falling_Speed;
        if (mode.liftUp)
        {
            w = glideSettings.LiftUp_Speed + w;
        }
        if (mode.liftDown)
        {
            w = w - glideSettings.LiftDown_Speed;
        }
        game.WriteVelocity(game.MotionStateOf(mover), Velocity{0.0f, 0.0f, w});
    }

    return game.RunOriginalPhysics(mover, step);
}
