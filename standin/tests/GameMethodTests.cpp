// The stand-in game on its own, without any plug-in: its methods must be the
// solid ground the end-to-end tests stand on.
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/GameMethods.h"
#include "standin/Scenario.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/WorkedExample.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

namespace
{
using ::testing::ElementsAreArray;

// Installs the game code at its fixed addresses once per process, then calls it both through the
// plain probes and from hand-written register setups, comparing the call log, the objects and the
// returned values. The tests that run game code call this first, and later calls only check the
// stored result again, so a failed install is reported in each of them. The last test replays the
// whole demo scenario against a small integration of its own, which has to round exactly as the
// game's methods do.
void InstallOnce()
{
    static const std::string problem = InstallGameCode();
    ASSERT_EQ(problem, "");
}

// Copies the bytes as they are at this moment. The whole range must be readable, since nothing
// here checks it against the image.
std::vector<std::uint8_t> BytesAt(std::uint32_t address, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(GameImage::At(address));
    return {bytes, bytes + length};
}

TEST(GameImage, HoldsTheGamesFixedAddressesInThisProgram)
{
    EXPECT_EQ(GameImage::CheckFixedAddresses(), "");
    EXPECT_EQ(GameImage::Begin() % 4096, 0u);
    // Starts two bytes before the end but asks for four, so a range that merely begins inside must
    // be refused. The next line tests the byte just before the start.
    EXPECT_FALSE(GameImage::Covers(GameImage::End() - 2, 4));
    EXPECT_FALSE(GameImage::Covers(GameImage::Begin() - 1, 1));
}

TEST(GameMethods, StartWithCompilerProloguesAndAreInstalledWhole)
{
    InstallOnce();
    const std::vector<std::uint8_t> physicsPrologue = {0x55, 0x8B, 0xEC, 0x83, 0xE4,
                                                       0xF0, 0x83, 0xEC, 0x28};
    const std::vector<std::uint8_t> statePrologue = {0x83, 0xEC, 0x08, 0x56,
                                                     0x8B, 0x74, 0x24, 0x10};
    const std::vector<std::uint8_t>& physics = PhysicsMethodCode();
    const std::vector<std::uint8_t>& state = StateMethodCode();
    // Only as many bytes as the expected opening are compared, so the method must be at least that
    // long. The detour tests depend on these openings.
    EXPECT_TRUE(std::equal(physicsPrologue.begin(), physicsPrologue.end(), physics.begin()));
    EXPECT_TRUE(std::equal(statePrologue.begin(), statePrologue.end(), state.begin()));
    EXPECT_THAT(BytesAt(HookTargets::physicsMethodAddress, physics.size()),
                ElementsAreArray(physics));
    EXPECT_THAT(BytesAt(HookTargets::stateMethodAddress, state.size()), ElementsAreArray(state));

    MEMORY_BASIC_INFORMATION page{};
    ASSERT_NE(VirtualQuery(GameImage::At(HookTargets::stateMethodAddress), &page, sizeof page), 0u);
    // The page is left executable but not writable, so whoever patches a method must change the
    // protection first.
    EXPECT_EQ(page.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
}

TEST(GameMethods, StateMethodSeesRegistersAndStackOfItsCallerAtAnyAlignment)
{
    InstallOnce();
    for (std::uint32_t bias : {0u, 4u, 8u, 12u})
    {
        SCOPED_TRACE("stack bias " + std::to_string(bias));
        GameStateOwner owner{-1};
        GameStateRecord record{};
        // Gives 40, 44, 48 and 52, a different code in each pass, so a value left over from the
        // previous pass can't be taken for this one.
        record.stateCode = static_cast<std::int32_t>(40 + bias);
        MethodCallSetup setup = RegisterCall(HookTargets::stateMethodAddress, AddressOf(&owner),
                                             AddressOf(&record), bias);
        const std::uint32_t returned = CallMethodWithRegisters(setup);
        // From a 16-byte boundary the stack drops by the bias and then by four for the argument.
        // With bias 8 that leaves a remainder of 4, and 4 + 8 = 12.
        EXPECT_EQ((setup.espAtCall + bias) % 16, 12u) << "the argument sits below the bias";
        ExpectStateCallHonoured(setup, returned, record);
    }
}

TEST(GameMethods, PhysicsMethodMovesTheBodyAndFallsUnderGravity)
{
    InstallOnce();
    const PhysicsOutcome outcome =
        CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
    EXPECT_EQ(outcome.velocitySeen, exampleVelocity);
    EXPECT_EQ(outcome.movementSeen, exampleMovement);
    EXPECT_EQ(outcome.returned, outcome.ownResult);
    EXPECT_EQ(outcome.ownRuns, 1u);

    GameMotionState motion{};
    motion.position = {1, 2, 3};
    motion.velocity = {0, 0, -1};
    GameMover mover{};
    mover.motionState = &motion;
    GameStepRecord step{};
    step.movement = {0.25f, -0.5f};
    step.deltaTime = 0.5f;
    CallPhysicsMethod(&mover, &step);
    // Movement is added to x and y directly, while z follows the velocity: 1 + 0.25, 2 - 0.5 and 3
    // - 1 * 0.5. The z step uses the speed from before gravity, which the next line expects to be
    // added afterwards.
    EXPECT_EQ(motion.position, (GameVector3{1.25f, 1.5f, 2.5f}));
    EXPECT_EQ(motion.velocity, (GameVector3{0, 0, -1 + gameGravity * 0.5f}));
}

TEST(GameMethods, PhysicsMethodKeepsItsConventionFromAMisalignedStack)
{
    InstallOnce();
    for (std::uint32_t bias : {0u, 4u, 8u, 12u})
    {
        SCOPED_TRACE("stack bias " + std::to_string(bias));
        GameMotionState motion{};
        GameMover mover{};
        // The motion stays all zero, because this test is about the calling convention and not
        // about the numbers.
        mover.motionState = &motion;
        GameStepRecord step{};
        MethodCallSetup setup = RegisterCall(HookTargets::physicsMethodAddress, AddressOf(&mover),
                                             AddressOf(&step), bias);
        const std::uint32_t returned = CallMethodWithRegisters(setup);
        EXPECT_EQ(gameMethodLog.lastPhysics.mover, &mover);
        EXPECT_EQ(gameMethodLog.lastPhysics.step, &step);
        EXPECT_EQ(returned, gameMethodLog.lastPhysics.result);
        ExpectCalleeConventionKept(setup);
    }
}

TEST(Scenario, WithoutThePlugInTheBodyFallsFreelyAndEveryStepIsTheGames)
{
    InstallOnce();
    const ScenarioStart start;
    const std::vector<StepTrace> trace = RunScenario(demoScenario, FixedAddressGame(), start);
    int expectedSteps = 0;
    for (const ScenarioPhase& phase : demoScenario)
    {
        expectedSteps += phase.steps;
    }
    // Fatal, because the checks after the loop read the last step of the trace.
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(expectedSteps));

    GameVector3 position = start.position;
    float verticalSpeed = 0.0f;
    for (const StepTrace& s : trace)
    {
        SCOPED_TRACE("phase " + std::to_string(s.phase) + " step " + std::to_string(s.step));
        // Horizontal speed stays at the start's controls in every phase. Only the vertical part
        // builds up.
        EXPECT_EQ(s.velocityBefore,
                  (GameVector3{start.controls.x, start.controls.y, verticalSpeed}));
        EXPECT_EQ(s.velocitySeen, s.velocityBefore);
        EXPECT_EQ(s.movementSeen, s.movementBefore);
        EXPECT_EQ(s.result, s.ownResult);
        // Position has to be advanced before the speed, as the game does it. Swapping the two, or
        // regrouping the arithmetic, could change the last bit, and the comparison is bit for bit.
        position = {position.x + s.movementBefore.x, position.y + s.movementBefore.y,
                    position.z + verticalSpeed * start.deltaTime};
        verticalSpeed = verticalSpeed + gameGravity * start.deltaTime;
        EXPECT_EQ(s.positionAfter, position);
    }

    const std::vector<PhaseSummary> summaries = SummarisePhases(demoScenario, trace, start);
    // The loop below uses one index for both lists, so their sizes must agree first.
    ASSERT_EQ(summaries.size(), demoScenario.size());
    float altitudeLost = 0.0f;
    for (std::size_t i = 0; i < summaries.size(); ++i)
    {
        EXPECT_EQ(summaries[i].steps, demoScenario[i].steps);
        altitudeLost += summaries[i].altitudeLost;
    }
    // A tolerance is needed here because adding up the losses phase by phase rounds differently
    // from one subtraction over the whole fall.
    EXPECT_NEAR(altitudeLost, start.position.z - trace.back().positionAfter.z, 1e-3);
    EXPECT_EQ(summaries.back().finalVerticalSpeed, trace.back().velocityAfter.z);
}
} // namespace
