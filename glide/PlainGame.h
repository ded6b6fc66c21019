#pragma once

#include "glide/GlidePhysics.h"

#include <cstdint>

// The glide step over plain objects of ours instead of the game's memory:
// one object serves as mover, motion state and step record. The game's own
// method only notes what it would have found. This is the glide model as the
// settings checker previews it and as the soak holds the real hook to it.
struct PlainGame
{
    struct Objects
    {
        Velocity velocity;
        Movement movement;
    };
    using Mover = Objects*;
    using StepRecord = Objects*;
    using MotionState = Objects*;

    float modeValue = 0.0f;
    Velocity velocitySeen{};
    Movement movementSeen{};

    float ReadModeValue() const { return modeValue; }
    MotionState MotionStateOf(Mover mover) const { return mover; }
    Velocity ReadVelocity(MotionState state) const { return state->velocity; }
    void WriteVelocity(MotionState state, Velocity velocity) const { state->velocity = velocity; }
    Movement ReadMovement(StepRecord step) const { return step->movement; }
    void WriteMovement(StepRecord step, Movement movement) const { step->movement = movement; }
    std::uint32_t RunOriginalPhysics(Mover mover, StepRecord step)
    {
        velocitySeen = mover->velocity;
        movementSeen = step->movement;
        return 0;
    }
};

// One glide step with the gate open, at modeValue, on a body moving with
// velocity and movement: the two as the game's own method then finds them.
inline PlainGame::Objects PlainGlideStep(const GlideSettings& settings, float modeValue,
                                         Velocity velocity, Movement movement)
{
    PlainGame game;
    game.modeValue = modeValue;
    PlainGame::Objects objects{velocity, movement};
    GlidePhysicsStep(game, settings, true, &objects, &objects);
    return objects;
}
