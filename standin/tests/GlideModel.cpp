/*
 * Runs the glide step over plain game objects, with its settings, gate and mode value held in a
 * StandInModelGame instead of a plug-in. ModelGame hands out three callbacks that share one such
 * object, so a state code or mode value sent through one takes effect in the next physics step.
 */
#include "GlideModel.h"

#include "glide/GlidePhysics.h"
#include "standin/GameMethods.h"

#include <memory>

namespace
{
// The glide step over the stand-in game's own objects, with the settings and
// the gate of a model run (named apart from the glide's own PlainGame).
struct StandInModelGame
{
    GlideSettings settings;
    // The gate stays open until the first state code decides otherwise.
    bool gateOpen = true;

    using Mover = GameMover*;
    using StepRecord = GameStepRecord*;
    using MotionState = GameMotionState*;

    float modeValue = 0.0f;

    float ReadModeValue() const { return modeValue; }
    MotionState MotionStateOf(Mover mover) const { return mover->motionState; }
    Velocity ReadVelocity(MotionState state) const
    {
        return {state->velocity.x, state->velocity.y, state->velocity.z};
    }
    void WriteVelocity(MotionState state, Velocity v) const { state->velocity = {v.x, v.y, v.z}; }
    Movement ReadMovement(StepRecord step) const { return {step->movement.x, step->movement.y}; }
    void WriteMovement(StepRecord step, Movement m) const { step->movement = {m.x, m.y}; }
    std::uint32_t RunOriginalPhysics(Mover mover, StepRecord step) const
    {
        return RunGamePhysics(mover, step);
    }
};
} // namespace

ScenarioGame ModelGame(const GlideSettings& settings)
{
    // The callbacks outlive this function, and each holds a reference to the object. Copies of the
    // returned ScenarioGame therefore share one gate and mode value.
    auto game = std::make_shared<StandInModelGame>();
    game->settings = settings;
    return ScenarioGame{
        .physics = [game](GameMover* mover, GameStepRecord* step)
        { return GlidePhysicsStep(*game, game->settings, game->gateOpen, mover, step); },
        .sendStateCode = [game](std::int32_t stateCode)
        { game->gateOpen = StateCodeOpensGate(stateCode); },
        .setModeValue = [game](float modeValue) { game->modeValue = modeValue; },
    };
}
