/*
 * Steps a falling body through a list of phases, records what happened at each step, and condenses
 * that trace into one summary per phase. RunScenario reaches the game through the three functions
 * of a ScenarioGame, which FixedAddressGame binds to the fixed addresses. What the game's own
 * method saw comes from the global gameMethodLog, read straight after each physics call.
 * SummarisePhases then works from the trace alone and needs the same phases and start values that
 * produced it.
 */
#include "standin/Scenario.h"

#include "glide/GameMemory.h"
#include "standin/GameImage.h"
#include "standin/GameMethods.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Fills the bytes the game keeps for itself, so that anything reading the
// wrong offset finds nonsense rather than a convenient zero.
template <class T> void FillReserved(T& object)
{
    std::memset(object.reserved, 0xA5, sizeof object.reserved);
}
} // namespace

ScenarioGame FixedAddressGame()
{
    // The lambda shares ownership of this object, so the state method's owner lives as long as any
    // copy of the returned ScenarioGame.
    auto owner = std::make_shared<GameStateOwner>();
    return ScenarioGame{
        .physics = [](GameMover* mover, GameStepRecord* step)
        { return CallPhysicsMethod(mover, step); },
        .sendStateCode =
            [owner](std::int32_t stateCode)
        {
            GameStateRecord record{};
            FillReserved(record);
            record.stateCode = stateCode;
            CallStateMethod(owner.get(), &record);
        },
        .setModeValue = [](float modeValue)
        { GameImage::ObjectAt<float>(GameMemory::modeValueAddress) = modeValue; },
    };
}

std::vector<StepTrace> RunScenario(std::span<const ScenarioPhase> phases, const ScenarioGame& game,
                                   const ScenarioStart& start)
{
    // One body serves the whole run: position and vertical velocity carry over from phase to
    // phase.
    GameMotionState motion{};
    FillReserved(motion);
    motion.position = start.position;
    GameMover mover{};
    FillReserved(mover);
    mover.motionState = &motion;
    mover.controls = start.controls;
    GameStepRecord step{};
    FillReserved(step);
    step.deltaTime = start.deltaTime;

    std::vector<StepTrace> trace;
    for (std::size_t phase = 0; phase < phases.size(); ++phase)
    {
        // The mode value is set before the state code is sent, so the state method runs with the
        // new phase's mode already in place.
        game.setModeValue(phases[phase].modeValue);
        if (phases[phase].stateCode)
        {
            game.sendStateCode(*phases[phase].stateCode);
        }
        for (int i = 0; i < phases[phase].steps; ++i)
        {
            // The controls set the horizontal velocity afresh each step, and
            // the step moves the body by that velocity over the step's time.
            motion.velocity.x = mover.controls.x;
            motion.velocity.y = mover.controls.y;
            // The vertical velocity is left alone here, so a fall builds up from step to step.
            // With controls of 60 and 15 and a step of 0.1 seconds, the movement is 6 and 1.5.
            step.movement = {motion.velocity.x * step.deltaTime,
                             motion.velocity.y * step.deltaTime};

            StepTrace entry{};
            entry.phase = static_cast<int>(phase);
            entry.step = i;
            entry.modeValue = phases[phase].modeValue;
            // These two are copied before the call because the physics call may change both
            // records.
            entry.velocityBefore = motion.velocity;
            entry.movementBefore = step.movement;
            entry.result = game.physics(&mover, &step);
            entry.velocitySeen = gameMethodLog.lastPhysics.velocity;
            entry.movementSeen = gameMethodLog.lastPhysics.movement;
            entry.ownResult = gameMethodLog.lastPhysics.result;
            entry.positionAfter = motion.position;
            entry.velocityAfter = motion.velocity;
            trace.push_back(entry);
        }
    }
    return trace;
}

std::vector<PhaseSummary> SummarisePhases(std::span<const ScenarioPhase> phases,
                                          std::span<const StepTrace> trace,
                                          const ScenarioStart& start)
{
    std::vector<PhaseSummary> summaries;
    GameVector3 position = start.position;
    float verticalSpeed = 0.0f;
    std::size_t next = 0;
    for (std::size_t phase = 0; phase < phases.size(); ++phase)
    {
        // The speed starts as the previous phase's final one, so a phase with no steps still
        // reports the speed the body has.
        PhaseSummary summary{phases[phase].name, 0, 0.0f, 0.0f, verticalSpeed};
        const float startAltitude = position.z;
        for (; next < trace.size() && trace[next].phase == static_cast<int>(phase); ++next)
        {
            const GameVector3& after = trace[next].positionAfter;
            // Adds up path length, not net displacement: 5 units out and 5 back count as 10.
            summary.horizontalDistance += std::hypot(after.x - position.x, after.y - position.y);
            position = after;
            summary.finalVerticalSpeed = trace[next].velocityAfter.z;
            ++summary.steps;
        }
        // Positive when the body sank, negative when it rose: from 400 to 390 gives 10.
        summary.altitudeLost = startAltitude - position.z;
        verticalSpeed = summary.finalVerticalSpeed;
        summaries.push_back(summary);
    }
    return summaries;
}
