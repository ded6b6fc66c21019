// The real plug-in in a game build where one of the two methods opens with
// code no detour can move: that detour fails, the method stays exactly as it
// was, the load still succeeds and the other method is detoured.
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
#if VANTREL_UNRELOCATABLE_STATE
constexpr GameBuild build = GameBuild::UnrelocatableStateMethod;
#else
constexpr GameBuild build = GameBuild::UnrelocatablePhysicsMethod;
#endif
constexpr bool stateUnrelocatable = build == GameBuild::UnrelocatableStateMethod;

const PluginSession& Session()
{
    static const PluginSession session = StartPluginSession(build, nullptr);
    return session;
}

class FailedDetour : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(Session().problem, ""); }
};

TEST_F(FailedDetour, LeavesThatMethodByteForByteAndStillLoads)
{
    EXPECT_EQ(Session().plugin->verdict, PluginVerdict::Kept) << Session().report->log;

    const std::uint32_t failed =
        stateUnrelocatable ? HookTargets::stateMethodAddress : HookTargets::physicsMethodAddress;
    const std::vector<std::uint8_t>& code =
        stateUnrelocatable ? StateMethodCode() : PhysicsMethodCode();
    EXPECT_EQ(std::memcmp(GameImage::At(failed), code.data(), code.size()), 0);
    // Nor anything after it: the next function's first bytes lie there.
    for (std::size_t i = code.size(); i < 32; ++i)
    {
        EXPECT_EQ(std::to_integer<int>(GameImage::At(failed)[i]), 0) << "byte " << i;
    }

    const std::uint32_t detoured =
        stateUnrelocatable ? HookTargets::physicsMethodAddress : HookTargets::stateMethodAddress;
    EXPECT_TRUE(Session().InModule(JumpTarget(detoured)));
}

#if VANTREL_UNRELOCATABLE_STATE
TEST_F(FailedDetour, WithoutTheStateHookTheGateStaysOpen)
{
    for (std::int32_t code : {2, 1, 2})
    {
        SendStateCode(code); // the game's own three-byte method: nothing sees the code
        const PhysicsOutcome outcome =
            CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
        EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, plainDescent}));
        EXPECT_EQ(outcome.movementSeen, glidedMovement);
        EXPECT_EQ(outcome.returned, outcome.ownResult);
    }
}
#else
TEST_F(FailedDetour, TheStateHookStillPassesCallsThrough)
{
    GameStateOwner owner{-1};
    for (std::int32_t code : {2, 5})
    {
        GameStateRecord record{};
        record.stateCode = code;
        const std::uint32_t callsBefore = gameMethodLog.stateCalls;
        const std::uint32_t returned = CallStateMethod(&owner, &record);
        EXPECT_EQ(gameMethodLog.stateCalls, callsBefore + 1);
        EXPECT_EQ(gameMethodLog.lastState.entry.record, &record);
        EXPECT_EQ(owner.currentStateCode, code);
        EXPECT_EQ(returned, gameMethodLog.lastState.result);
    }
}
#endif
} // namespace
