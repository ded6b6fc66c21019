// The host lets go of a plug-in whose Query or Load fails or faults, with
// FreeLibrary. Once the plug-in has patched the game its code must stay where
// the game's methods jump: here the host's FreeLibrary comes after a Load
// that patched, and both methods go on gliding and reaching the game's own
// code.
#include "standin/tests/GameProbe.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{
TEST(UnloadAfterLoad, TheDllStaysMappedAndBothMethodsStillWork)
{
    const PluginSession session = StartPluginSession(GameBuild::Standard, nullptr);
    ASSERT_EQ(session.problem, "");
    ASSERT_NE(session.module, nullptr) << session.report->log;

    // The host's own reference, and more than it holds.
    for (int i = 0; i < 3; ++i)
    {
        FreeLibrary(static_cast<HMODULE>(session.module));
    }
    EXPECT_EQ(GetModuleHandleA(session.plugin->path), static_cast<HMODULE>(session.module));

    const PhysicsOutcome glide = CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
    EXPECT_EQ(glide.velocitySeen, (GameVector3{0.0f, 0.0f, plainDescent}));
    EXPECT_EQ(glide.movementSeen, glidedMovement);
    EXPECT_EQ(glide.ownRuns, 1u);
    EXPECT_EQ(glide.returned, glide.ownResult);

    const std::uint32_t stateCallsBefore = gameMethodLog.stateCalls;
    SendStateCode(2);
    EXPECT_EQ(gameMethodLog.stateCalls, stateCallsBefore + 1);
    const PhysicsOutcome off = CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
    EXPECT_EQ(off.velocitySeen, exampleVelocity);
    EXPECT_EQ(off.movementSeen, exampleMovement);
    EXPECT_EQ(off.ownRuns, 1u);
    SendStateCode(1);
}
} // namespace
