// The real plug-in started by the stand-in host, with no settings file beside
// it (only one in the current folder, which it must not read): what the host
// gets back, how the game's methods are patched, and what the game's own
// methods see afterwards.
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/Scenario.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/GlideModel.h"
#include "standin/tests/ImportSpy.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace
{
// Starts the plug-in once, on first use, and checks it from three sides: what the session recorded
// during the load, which bytes now lie at the two method addresses, and what probe calls through
// those addresses report. The session is a function-local static, so the patches and the gate,
// which the last state code opens or closes, carry over from one test to the next. For that reason
// a test whose result depends on the gate first sends a state code of its own. Expected values
// come from the worked example or, for the long scenario, from a second run against the glide
// model.
const PluginSession& Session()
{
    static const PluginSession session = StartPluginSession(GameBuild::Standard, nullptr);
    return session;
}

// A fatal failure in SetUp makes gtest skip the test body, so the bodies may dereference the
// session's plugin and report without checking them again.
class PlugInDefaults : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(Session().problem, ""); }
};

TEST_F(PlugInDefaults, DescribesItselfWithANameThatStaysValid)
{
    const PluginSession& session = Session();
    ASSERT_EQ(session.plugin->verdict, PluginVerdict::Kept) << session.report->log;
    const PluginInfo& description = session.plugin->description;
    EXPECT_EQ(description.infoVersion, 3u);
    EXPECT_EQ(description.version, 3u);
    ASSERT_NE(description.name, nullptr);
    EXPECT_STREQ(description.name, "Vantrel");
    EXPECT_TRUE(session.InModule(AddressOf(description.name)))
        << "the name lives in the DLL's own image, not on a stack or heap";

    // Later calls, even with no host interface, give the same answer and
    // leave the first name untouched.
    CallPhysicsOnce(glideSampleMode, {0, 0, -1}, {1, 1});
    SendStateCode(1);
    PluginInfo again{};
    EXPECT_TRUE(session.query(nullptr, &again));
    // EXPECT_EQ on two char pointers compares addresses, not text. A second buffer holding the
    // same name would fail here, while the next line checks that the text itself was not
    // overwritten.
    EXPECT_EQ(again.name, description.name);
    EXPECT_STREQ(description.name, "Vantrel");
    EXPECT_EQ(again.infoVersion, 3u);
    EXPECT_EQ(again.version, 3u);
}

TEST_F(PlugInDefaults, QueryAndLoadCompleteUnderTheLoaderLockOnTheMainThread)
{
    const HostReport& report = *Session().report;
    EXPECT_TRUE(report.ranUnderLoaderLock);
    // The session starts lazily inside whichever test asks first, so the thread that ran the host
    // must be the one now running the tests.
    EXPECT_EQ(report.threadId, GetCurrentThreadId());
    const PluginRecord& plugin = *Session().plugin;
    EXPECT_TRUE(plugin.queryUnderLoaderLock);
    EXPECT_TRUE(plugin.queryReturned);
    EXPECT_TRUE(plugin.loadUnderLoaderLock);
    EXPECT_TRUE(plugin.loadReturned);
    // Both methods were patched by the time the host's DllMain returned.
    EXPECT_NE(JumpTarget(HookTargets::physicsMethodAddress), 0u);
    EXPECT_NE(JumpTarget(HookTargets::stateMethodAddress), 0u);
}

TEST_F(PlugInDefaults, DetoursBothMethodsIntoTheDllAndLeavesTheirBodies)
{
    struct Method
    {
        const char* name;
        std::uint32_t address;
        const std::vector<std::uint8_t>& code;
        std::size_t movedLength; // the whole instructions that cover five bytes
    };
    // The jump takes five bytes but instructions can't be split, so 6 and 8 are the first
    // instruction ends at or past byte five. They belong to the methods' present opening bytes and
    // must change with them.
    const Method methods[] = {
        {"physics", HookTargets::physicsMethodAddress, PhysicsMethodCode(), 6},
        {"state", HookTargets::stateMethodAddress, StateMethodCode(), 8},
    };
    for (const Method& method : methods)
    {
        SCOPED_TRACE(method.name);
        EXPECT_TRUE(Session().InModule(JumpTarget(method.address)))
            << "jump to 0x" << std::hex << JumpTarget(method.address);
        const auto* now = reinterpret_cast<const std::uint8_t*>(GameImage::At(method.address));
        // Comparison starts behind the moved instructions. The bytes before that point belong to
        // the detour: in the state method, for instance, five for the jump and three left over,
        // about which nothing is claimed.
        EXPECT_TRUE(
            std::equal(method.code.begin() + static_cast<std::ptrdiff_t>(method.movedLength),
                       method.code.end(), now + method.movedLength));
    }
}

TEST_F(PlugInDefaults, DetoursThePhysicsMethodFirst)
{
    ASSERT_GT(Session().spiedImports, 0) << "the DLL imports no memory service to watch";
    // Five is the length of the jump, so any recorded call whose range meets those bytes counts,
    // even one that begins before the method.
    const int physics = FirstCallTouching(HookTargets::physicsMethodAddress, 5);
    const int state = FirstCallTouching(HookTargets::stateMethodAddress, 5);
    ASSERT_GE(physics, 0) << "no memory service call touched the physics method";
    ASSERT_GE(state, 0) << "no memory service call touched the state method";
    EXPECT_LT(physics, state);
    // The index can't be negative here, because the assertions above stop the test when no call
    // was found; otherwise the cast would turn -1 into a huge index.
    const MemoryServiceCall& firstStateCall = MemoryServiceCalls()[static_cast<std::size_t>(state)];
    // 0xE9 is the opcode of the five-byte relative jump. Together with the next check it shows one
    // method finished before the other is begun, which the call order alone would not prove.
    EXPECT_EQ(firstStateCall.physicsFirstByte, 0xE9)
        << "the physics method is already patched when the state method is first touched";
    EXPECT_EQ(firstStateCall.stateFirstByte, StateMethodCode()[0]);
}

TEST_F(PlugInDefaults, GlidesBeforeAnyStateCodeHasPassed)
{
    // Read from the session instead of calling again, since other tests in this process may
    // already have sent state codes.
    ASSERT_TRUE(Session().firstGlide.has_value());
    const PhysicsOutcome& first = *Session().firstGlide;
    EXPECT_EQ(first.velocitySeen, (GameVector3{0.0f, 0.0f, plainDescent}));
    EXPECT_EQ(first.movementSeen, glidedMovement);
    EXPECT_EQ(first.returned, first.ownResult);
}

// One row of the table: the codes go out in order, then a single physics call is made. The
// expected vertical speed stands for the whole outcome, because a glide also zeroes x and y and
// replaces the movement, while an empty value means that nothing at all may change.
struct GlideCase
{
    // Becomes part of the gtest name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    // Give at least one code in every row. With an empty list the row would inherit the gate from
    // whatever ran before it.
    std::vector<std::int32_t> stateCodes; // sent before the physics call
    float modeValue;
    GameVector3 velocity;
    std::optional<float> verticalSeen; // what the game's method sees; none when untouched
};

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Read together, the rows give three results inside the band: lifted down between 349 and 351,
// plain from 351 to 449, lifted up between 449 and 451. 349 and 451 themselves are untouched, and
// nextafter supplies the closest float on the inner side. 258 is 0x102, whose low byte is 2, so a
// gate that looked at one byte would wrongly stay closed.
const GlideCase glideCases[] = {
    // The worked examples.
    {"plain_glide_400", {1}, 400.0f, exampleVelocity, plainDescent},
    {"lift_up_450", {1}, 450.0f, exampleVelocity, liftedUp},
    {"lift_down_350", {1}, 350.0f, exampleVelocity, liftedDown},
    {"outside_band_500", {1}, 500.0f, exampleVelocity, std::nullopt},
    {"gate_closed_by_2", {2}, 400.0f, exampleVelocity, std::nullopt},
    {"rising", {1}, 400.0f, {3.0f, -2.0f, 1.0f}, std::nullopt},
    // The gate follows the whole 32-bit code, the last one seen.
    {"reopened_by_3", {2, 3}, 400.0f, exampleVelocity, plainDescent},
    {"reopened_by_258", {2, 258}, 400.0f, exampleVelocity, plainDescent},
    {"closed_again", {2, 3, 2}, 450.0f, exampleVelocity, std::nullopt},
    // The band edges are exclusive.
    {"edge_349", {1}, 349.0f, exampleVelocity, std::nullopt},
    {"just_above_349", {1}, std::nextafter(349.0f, 400.0f), exampleVelocity, liftedDown},
    {"edge_351", {1}, 351.0f, exampleVelocity, plainDescent},
    {"edge_449", {1}, 449.0f, exampleVelocity, plainDescent},
    {"just_below_451", {1}, std::nextafter(451.0f, 400.0f), exampleVelocity, liftedUp},
    {"edge_451", {1}, 451.0f, exampleVelocity, std::nullopt},
    {"mode_nan", {1}, nan, exampleVelocity, std::nullopt},
    // Only a strict descent counts.
    {"zero_vertical", {1}, 400.0f, {3.0f, -2.0f, 0.0f}, std::nullopt},
    {"negative_zero_vertical", {1}, 400.0f, {3.0f, -2.0f, -0.0f}, std::nullopt},
    {"nan_vertical", {1}, 400.0f, {3.0f, -2.0f, nan}, std::nullopt},
};

class GameSeesTheGlide : public ::testing::TestWithParam<GlideCase>
{
  protected:
    void SetUp() override { ASSERT_EQ(Session().problem, ""); }
};

TEST_P(GameSeesTheGlide, AsTheGamesOwnMethodFindsIt)
{
    const GlideCase& c = GetParam();
    for (std::int32_t code : c.stateCodes)
    {
        SendStateCode(code);
    }
    const PhysicsOutcome outcome = CallPhysicsOnce(c.modeValue, c.velocity, exampleMovement);
    // Both branches check velocity and movement together, so a change to just one of them fails
    // either way.
    if (c.verticalSeen)
    {
        EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, *c.verticalSeen}));
        EXPECT_EQ(outcome.movementSeen, glidedMovement);
    }
    else
    {
        // The comparison is by bits, so the NaN row can match itself and the -0.0 row fails if the
        // sign is lost.
        EXPECT_EQ(outcome.velocitySeen, c.velocity);
        EXPECT_EQ(outcome.movementSeen, exampleMovement);
    }
    // Exactly one run, glide or no glide: zero would mean the hook swallowed the call, two that
    // the body was stepped twice.
    EXPECT_EQ(outcome.ownRuns, 1u);
    EXPECT_EQ(outcome.returned, outcome.ownResult) << "the game's own result, on every path";
}

INSTANTIATE_TEST_SUITE_P(Cases, GameSeesTheGlide, ::testing::ValuesIn(glideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlugInDefaults, StateHookHandsTheGameItsCallAsItWasOnAnyStackAlignment)
{
    // 2 closes the gate and 7 opens it, so both outcomes are seen at the end of the loop body.
    for (std::int32_t code : {2, 7})
    {
        // A 32-bit caller need only keep the stack aligned to four bytes, which leaves these four
        // remainders modulo 16.
        for (std::uint32_t bias : {0u, 4u, 8u, 12u})
        {
            SCOPED_TRACE("code " + std::to_string(code) + ", stack bias " + std::to_string(bias));
            // Starts at -1, which is neither code sent, so finding the code there later proves
            // that this call stored it.
            GameStateOwner owner{-1};
            GameStateRecord record{};
            std::memset(record.reserved, 0x3C, sizeof record.reserved);
            record.stateCode = code;
            MethodCallSetup setup = RegisterCall(HookTargets::stateMethodAddress, AddressOf(&owner),
                                                 AddressOf(&record), bias);
            const std::uint32_t callsBefore = gameMethodLog.stateCalls;
            const std::uint32_t returned = CallMethodWithRegisters(setup);

            // Fatal, because without a new call the log would still describe an earlier one and
            // the checks below would judge that.
            ASSERT_EQ(gameMethodLog.stateCalls, callsBefore + 1) << "the game's own method ran";
            ExpectStateCallHonoured(setup, returned, record);
            EXPECT_EQ(owner.currentStateCode, code);
            EXPECT_EQ(record.stateCode, code);

            // And the code still set the gate on its way through.
            const PhysicsOutcome outcome =
                CallPhysicsOnce(glideSampleMode, exampleVelocity, exampleMovement);
            EXPECT_EQ(outcome.velocitySeen.z, code == 2 ? exampleVelocity.z : plainDescent);
        }
    }
}

TEST_F(PlugInDefaults, PhysicsHookKeepsTheMethodsConventionOnAnyStackAlignment)
{
    SendStateCode(1);
    // The register call takes no mode value, unlike CallPhysicsOnce, so it has to be set
    // beforehand. It stays set for all four passes.
    SetModeValue(liftUpSampleMode);
    for (std::uint32_t bias : {0u, 4u, 8u, 12u})
    {
        SCOPED_TRACE("stack bias " + std::to_string(bias));
        GameMotionState motion{};
        motion.velocity = exampleVelocity;
        GameMover mover{};
        mover.motionState = &motion;
        GameStepRecord step{};
        step.movement = exampleMovement;
        MethodCallSetup setup = RegisterCall(HookTargets::physicsMethodAddress, AddressOf(&mover),
                                             AddressOf(&step), bias);
        const std::uint32_t returned = CallMethodWithRegisters(setup);

        EXPECT_EQ(gameMethodLog.lastPhysics.mover, &mover);
        EXPECT_EQ(gameMethodLog.lastPhysics.step, &step);
        EXPECT_EQ(gameMethodLog.lastPhysics.velocity, (GameVector3{0.0f, 0.0f, liftedUp}));
        EXPECT_EQ(gameMethodLog.lastPhysics.movement, glidedMovement);
        EXPECT_EQ(returned, gameMethodLog.lastPhysics.result);
        // The glide rewrites values the method reads, but the caller must still get its registers
        // back and find its stack argument removed.
        ExpectCalleeConventionKept(setup);
    }
}

TEST_F(PlugInDefaults, DemoScenarioFollowsTheGlideModelStepByStep)
{
    SendStateCode(1); // the scenario starts with the gate open, as after a load
    const std::vector<StepTrace> game = RunScenario(demoScenario, FixedAddressGame());
    // The model runs over plain objects with default-constructed settings, which fits the session
    // having been started without a settings file. Changing either side alone breaks the match.
    const std::vector<StepTrace> model = RunScenario(demoScenario, ModelGame(GlideSettings{}));
    ExpectSameTrace(model, game);

    // The model is not trivially the game: gliding changed most steps.
    int glided = 0;
    for (const StepTrace& s : game)
    {
        // Adds one for a step whose velocity differs, by bits, from what the scenario had before
        // the call.
        glided += !(s.velocitySeen == s.velocityBefore);
    }
    EXPECT_GT(glided, 200);
}
} // namespace
