// The real plug-in with speeds at the edge of single precision, as a player
// may write them: a glide step that would hand the game an infinity or a NaN
// leaves the fall and the movement as the game had them, in every band, and
// the next step is judged anew. Finite steps, however large, are applied.
#include "gameworld/StandardFall.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/GlideModel.h"
#include "standin/tests/PluginSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
constexpr GlideSettings edgeSpeeds{3e38f, 1e-37f, -3e38f, 3e38f};
constexpr const char* edgeSettingsText = "Forward_Speed 3e38\n"
                                         "Falling_Speed 1e-37\n"
                                         "LiftUp_Speed -3e38\n"
                                         "LiftDown_Speed 3e38\n";

const PluginSession& Session()
{
    static const PluginSession session = StartPluginSession(GameBuild::Standard, edgeSettingsText);
    return session;
}

struct EdgeCase
{
    const char* name;
    float modeValue;
    float z;
    GameVector2 movement;
    bool applied; // else the game's method finds the fall and movement as they were
};

const EdgeCase edgeCases[] = {
    {"movement_overflows", glideSampleMode, -9.0f, {1.2f, 0.5f}, false},
    {"finite_however_large", glideSampleMode, -9.0f, {0.001f, 0.5f}, true},
    {"fall_overflows", glideSampleMode, -350.0f, {0.001f, 0.5f}, false},
    {"lift_down_overflows", liftDownSampleMode, -9.0f, {0.001f, 0.5f}, false},
    {"lift_up_overflows", liftUpSampleMode, -9.0f, {0.001f, 0.5f}, false},
};

class EdgeSpeeds : public ::testing::TestWithParam<EdgeCase>
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(Session().problem, "");
        ASSERT_EQ(Session().plugin->verdict, PluginVerdict::Kept) << Session().report->log;
    }
};

TEST_P(EdgeSpeeds, TheGameGetsNoInfinityOrNaN)
{
    const EdgeCase& c = GetParam();
    const GameVector3 velocity{3.0f, -2.0f, c.z};
    const PhysicsOutcome outcome = CallPhysicsOnce(c.modeValue, velocity, c.movement);
    if (c.applied)
    {
        EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, c.z / edgeSpeeds.Falling_Speed}));
        EXPECT_EQ(outcome.movementSeen, (GameVector2{c.movement.x * edgeSpeeds.Forward_Speed,
                                                     c.movement.y * edgeSpeeds.Forward_Speed}));
    }
    else
    {
        EXPECT_EQ(outcome.velocitySeen, velocity);
        EXPECT_EQ(outcome.movementSeen, c.movement);
    }
    EXPECT_EQ(outcome.ownRuns, 1u);
    EXPECT_EQ(outcome.returned, outcome.ownResult);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeSpeeds, ::testing::ValuesIn(edgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole demo with these speeds: the game's own arithmetic may still run
// out of range with a finite step this large (its position does), but what
// the plug-in hands the game's method is finite on every step, and step for
// step what the glide model gives.
TEST(EdgeSpeedsScenario, EveryStepTheGameFindsIsFiniteAndFollowsTheModel)
{
    ASSERT_EQ(Session().problem, "");
    SendStateCode(1);
    const std::vector<StepTrace> game = RunScenario(demoScenario, FixedAddressGame());
    for (const StepTrace& step : game)
    {
        SCOPED_TRACE("phase " + std::to_string(step.phase) + " step " + std::to_string(step.step));
        EXPECT_TRUE(std::isfinite(step.velocitySeen.x) && std::isfinite(step.velocitySeen.y) &&
                    std::isfinite(step.velocitySeen.z));
        EXPECT_TRUE(std::isfinite(step.movementSeen.x) && std::isfinite(step.movementSeen.y));
    }
    ExpectSameTrace(RunScenario(demoScenario, ModelGame(edgeSpeeds)), game);
}
} // namespace
