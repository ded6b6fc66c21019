// The real plug-in started twice: the second SKSEPlugin_Load answers true and
// changes nothing. Patching again would chain each method's new trampoline to
// the plug-in's own jump, so that every call looped through its hook forever.
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/tests/GameFolder.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/ImportSpy.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::vector<std::uint8_t> FirstBytes(std::uint32_t address)
{
    const auto* code = reinterpret_cast<const std::uint8_t*>(GameImage::At(address));
    return {code, code + 32};
}

TEST(SecondLoad, ChangesNothingAndBothMethodsStillReturn)
{
    const PluginSession session = StartPluginSession(GameBuild::Standard, "Forward_Speed 2\n");
    ASSERT_EQ(session.problem, "");
    ASSERT_NE(session.load, nullptr) << session.report->log;
    const std::vector<std::uint8_t> physicsBefore = FirstBytes(HookTargets::physicsMethodAddress);
    const std::vector<std::uint8_t> stateBefore = FirstBytes(HookTargets::stateMethodAddress);
    const std::size_t memoryCallsBefore = MemoryServiceCalls().size();
    // Settings read again would now give another Forward_Speed.
    WriteTextFile(TestProgramFolder() / "Data/SKSE/Plugins/Vantrel.cfg", "Forward_Speed 7\n");

    EXPECT_TRUE(session.load(&session.report->host));

    EXPECT_EQ(FirstBytes(HookTargets::physicsMethodAddress), physicsBefore);
    EXPECT_EQ(FirstBytes(HookTargets::stateMethodAddress), stateBefore);
    EXPECT_EQ(MemoryServiceCalls().size(), memoryCallsBefore)
        << "the second load asked for memory services";

    // Each method returns, its own code running once per call, and the glide
    // is applied once with the settings of the first load.
    const PhysicsOutcome outcome =
        CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
    EXPECT_EQ(outcome.ownRuns, 1u);
    EXPECT_EQ(outcome.returned, outcome.ownResult);
    EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, plainDescent}));
    EXPECT_EQ(outcome.movementSeen, (GameVector2{2.0f, 1.0f}));

    const std::uint32_t stateCallsBefore = gameMethodLog.stateCalls;
    SendStateCode(1);
    EXPECT_EQ(gameMethodLog.stateCalls, stateCallsBefore + 1);
}
} // namespace
