/*
 * Runs GlidePhysicsStep on a fake game and checks what the game's own method would find. A test
 * sets up a FakeGame, calls Step, and compares the velocity and movement noted by
 * RunOriginalPhysics, which also hands back a known result. Floats are mostly compared by their
 * bits, because the step's rounding and the sign of a zero are part of what is tested. Each case
 * builds a fresh FakeGame, so nothing carries over from one to the next.
 */
#include "glide/GlideGate.h"
#include "glide/GlidePhysics.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{

// Captured during static initialisation, before any test runs.
const bool gateAtLoad = glideEnabled.load();

// A game with one mover and one step record, laid out as plain objects, that
// records what the glide does to them and when the game's own method runs.
struct FakeGame
{
    struct MotionStateObject
    {
        Velocity velocity;
    };
    struct MoverObject
    {
        MotionStateObject* motionState;
    };
    struct StepObject
    {
        Movement movement;
    };

    using Mover = MoverObject*;
    using StepRecord = StepObject*;
    using MotionState = MotionStateObject*;

    // 400 lies inside the band but in neither lift range, so a test that leaves it alone gets a
    // plain glide.
    float modeValue = 400.0f;
    int modeValueReads = 0;
    int originalCalls = 0;
    // Step must hand this value back unchanged; a step that returned 0 or a value of its own would
    // not match it.
    std::uint32_t originalResult = 0xC0FFEE42u;

    // What the game's own method found when it ran.
    Velocity velocitySeen{};
    Movement movementSeen{};
    Mover moverSeen = nullptr;
    StepRecord stepSeen = nullptr;

    // Set to mimic a game whose movement and velocity overlap: writing the
    // movement then also changes the vertical velocity.
    bool movementWriteChangesVelocity = false;
    float velocityAfterMovementWrite = 0.0f;

    // Counts the reads so that a test can tell an input that was never looked at from one that was
    // read and ignored.
    float ReadModeValue()
    {
        ++modeValueReads;
        return modeValue;
    }
    MotionState MotionStateOf(Mover mover) { return mover->motionState; }
    Velocity ReadVelocity(MotionState state) { return state->velocity; }
    void WriteVelocity(MotionState state, Velocity velocity) { state->velocity = velocity; }
    Movement ReadMovement(StepRecord step) { return step->movement; }
    // Stores the movement first and then, if asked, overwrites the vertical velocity, so a descent
    // read before this call is stale after it.
    void WriteMovement(StepRecord step, Movement movement)
    {
        step->movement = movement;
        if (movementWriteChangesVelocity)
        {
            motionState.velocity.z = velocityAfterMovementWrite;
        }
    }
    // Copies the fields at the moment of the call. Checking the objects after Step returned would
    // not show whether the glide wrote them before or after the game's method ran.
    std::uint32_t RunOriginalPhysics(Mover m, StepRecord s)
    {
        ++originalCalls;
        moverSeen = m;
        stepSeen = s;
        velocitySeen = m->motionState->velocity;
        movementSeen = s->movement;
        return originalResult;
    }

    // The mover points into this same FakeGame, so a copy would still work on the source's motion
    // state. Build a new one for each case instead of copying.
    MotionStateObject motionState{{3.0f, -2.0f, -9.0f}};
    MoverObject mover{&motionState};
    StepObject step{{1.0f, 0.5f}};

    GlideSettings settings{};
    bool gateOpen = true;

    std::uint32_t Step() { return GlidePhysicsStep(*this, settings, gateOpen, &mover, &step); }
};

// Comparing bits tells -0 from +0 and lets a NaN match an identical NaN, neither of which float
// equality does.
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

void ExpectVelocity(const Velocity& actual, const Velocity& expected, const std::string& context)
{
    EXPECT_EQ(Bits(actual.x), Bits(expected.x)) << context << " x=" << actual.x;
    EXPECT_EQ(Bits(actual.y), Bits(expected.y)) << context << " y=" << actual.y;
    EXPECT_EQ(Bits(actual.z), Bits(expected.z)) << context << " z=" << actual.z;
}

void ExpectMovement(const Movement& actual, const Movement& expected, const std::string& context)
{
    EXPECT_EQ(Bits(actual.x), Bits(expected.x)) << context << " x=" << actual.x;
    EXPECT_EQ(Bits(actual.y), Bits(expected.y)) << context << " y=" << actual.y;
}

TEST(GlidePhysics, GateIsOpenFromLoad)
{
    EXPECT_TRUE(gateAtLoad);
}

// The one place besides settings/GlideSettings.h that holds the defaults, as
// the players' documentation gives them: every other test, the shipped
// settings file and the checker's expected reports take them from the header.
TEST(GlidePhysics, DefaultsAreTheDocumentedValues)
{
    // Default construction takes the values from the header, while the literals in the next line
    // stand apart from it, so a changed default shows up here.
    const GlideSettings defaults;
    const GlideSettings documented{5.1f, 1.5f, 10.0f, 1.0f};
    const char* const whereToChange =
        "the defaults in settings/GlideSettings.h differ from the documented ones "
        "(Forward_Speed 5.1, Falling_Speed 1.5, LiftUp_Speed 10, LiftDown_Speed 1). "
        "If the change is meant, update the table of settings in docs/players.md to match, "
        "then the documented values in this test.";
    EXPECT_EQ(Bits(defaults.Forward_Speed), Bits(documented.Forward_Speed))
        << "Forward_Speed is " << defaults.Forward_Speed << ": " << whereToChange;
    EXPECT_EQ(Bits(defaults.Falling_Speed), Bits(documented.Falling_Speed))
        << "Falling_Speed is " << defaults.Falling_Speed << ": " << whereToChange;
    EXPECT_EQ(Bits(defaults.LiftUp_Speed), Bits(documented.LiftUp_Speed))
        << "LiftUp_Speed is " << defaults.LiftUp_Speed << ": " << whereToChange;
    EXPECT_EQ(Bits(defaults.LiftDown_Speed), Bits(documented.LiftDown_Speed))
        << "LiftDown_Speed is " << defaults.LiftDown_Speed << ": " << whereToChange;
}

// The worked examples: velocity (3, -2, -9), movement (1, 0.5), default speeds.
TEST(GlidePhysics, WorkedExamples)
{
    const Velocity unchangedVelocity{3.0f, -2.0f, -9.0f};
    const Movement unchangedMovement{1.0f, 0.5f};
    const GlideSettings defaults;
    const Movement scaled{1.0f * defaults.Forward_Speed, 0.5f * defaults.Forward_Speed};
    // With the documented defaults the descent is -9 / 1.5 = -6. Lift-up then gives 10 - 6 = 4,
    // lift-down -6 - 1 = -7, and the movement becomes (5.1, 2.55). Writing them as expressions
    // keeps the cases valid when a default changes.
    const float descent = -9.0f / defaults.Falling_Speed;
    const struct
    {
        const char* name;
        float modeValue;
        bool gateOpen;
        float verticalVelocity;
        Velocity expectedVelocity;
        Movement expectedMovement;
    } cases[] = {
        {"plain glide", 400.0f, true, -9.0f, {0.0f, 0.0f, descent}, scaled},
        {"lift-up", 450.0f, true, -9.0f, {0.0f, 0.0f, defaults.LiftUp_Speed + descent}, scaled},
        {"lift-down", 350.0f, true, -9.0f, {0.0f, 0.0f, descent - defaults.LiftDown_Speed}, scaled},
        {"outside the band", 500.0f, true, -9.0f, unchangedVelocity, unchangedMovement},
        {"gate closed", 400.0f, false, -9.0f, unchangedVelocity, unchangedMovement},
        {"rising", 400.0f, true, 1.0f, {3.0f, -2.0f, 1.0f}, unchangedMovement},
    };
    for (const auto& c : cases)
    {
        FakeGame game;
        game.modeValue = c.modeValue;
        game.motionState.velocity.z = c.verticalVelocity;
        game.gateOpen = c.gateOpen;

        EXPECT_EQ(game.Step(), game.originalResult) << c.name;

        // The game's method must run exactly once in every case, including those where the glide
        // leaves the objects alone.
        EXPECT_EQ(game.originalCalls, 1) << c.name;
        EXPECT_EQ(game.moverSeen, &game.mover) << c.name;
        EXPECT_EQ(game.stepSeen, &game.step) << c.name;
        ExpectVelocity(game.velocitySeen, c.expectedVelocity, c.name);
        ExpectMovement(game.movementSeen, c.expectedMovement, c.name);
    }
}

TEST(GlidePhysics, ClosedGateReadsNothing)
{
    // The mode value stays at 400, which would glide, so only the closed gate can keep the step
    // from reading it.
    FakeGame game;
    game.gateOpen = false;
    game.Step();
    EXPECT_EQ(game.modeValueReads, 0);
    EXPECT_EQ(game.originalCalls, 1);
}

TEST(GlidePhysics, OnlyAStrictDescentIsAdjusted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Neither zero is below zero, and a NaN fails every ordered comparison, so a test written as
    // "not at or above zero" would let the NaN through.
    const float cases[] = {0.0f, -0.0f, 1.0f, nan, std::numeric_limits<float>::infinity()};
    for (float z : cases)
    {
        FakeGame game;
        // In the lift-up range a wrongly accepted zero would come out as 10 + 0 / 1.5 = 10, which
        // cannot be mistaken for the input.
        game.modeValue = 450.0f;
        game.motionState.velocity.z = z;
        EXPECT_EQ(game.Step(), game.originalResult);
        EXPECT_EQ(Bits(game.velocitySeen.z), Bits(z)) << z;
        // The horizontal velocity must survive too: zeroing it before checking the descent would
        // fail here.
        EXPECT_EQ(game.velocitySeen.x, 3.0f) << z;
        ExpectMovement(game.movementSeen, {1.0f, 0.5f}, "z=" + std::to_string(z));
    }
}

TEST(GlidePhysics, DescentZeroesHorizontalVelocityWhateverItWas)
{
    // A vertical velocity of -1 makes each case a descent; only the horizontal parts vary.
    const Velocity cases[] = {
        {0.0f, 0.0f, -1.0f},
        {-1e30f, 1e30f, -1.0f},
        {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -1.0f}};
    for (const Velocity& v : cases)
    {
        FakeGame game;
        game.motionState.velocity = v;
        game.Step();
        // All bits clear means +0. Multiplying by zero would not pass, since -1e30 would give -0
        // and the NaN would stay a NaN.
        EXPECT_EQ(Bits(game.velocitySeen.x), 0u);
        EXPECT_EQ(Bits(game.velocitySeen.y), 0u);
    }
}

TEST(GlidePhysics, DescentIsReadAgainAfterTheMovementIsScaled)
{
    FakeGame game;
    game.movementWriteChangesVelocity = true;
    // The expected result is -3 / 1.5 = -2. A step that kept the descent it read before scaling
    // the movement would give -6.
    game.velocityAfterMovementWrite = -3.0f;
    game.Step();
    EXPECT_EQ(game.velocitySeen.z, -3.0f / game.settings.Falling_Speed) << "not -9 / Falling_Speed";
}

TEST(GlidePhysics, SettingsShapeTheResult)
{
    const GlideSettings tuned{2.0f, 3.0f, 0.5f, 4.0f};
    // With the tuned speeds the descent is -9 / 3 = -3, so lift-up gives 0.5 - 3 = -2.5 and
    // lift-down -3 - 4 = -7. The values are exact in binary, so plain equality is enough.
    const struct
    {
        float modeValue;
        float expectedZ;
    } cases[] = {{400.0f, -3.0f}, {450.0f, -2.5f}, {350.0f, -7.0f}};
    for (const auto& c : cases)
    {
        FakeGame game;
        game.modeValue = c.modeValue;
        game.settings = tuned;
        game.Step();
        EXPECT_EQ(game.velocitySeen.z, c.expectedZ) << c.modeValue;
        ExpectMovement(game.movementSeen, {2.0f, 1.0f}, std::to_string(c.modeValue));
    }
}

// Each vector's result differs in the last bit from evaluating the quotient
// and the lift in wider precision and rounding once: only per-operation
// single rounding gives the expected bits. The vectors were found for these
// speeds, so the test sets them rather than take the defaults.
TEST(GlidePhysics, EveryOperationRoundsToSinglePrecision)
{
    // Forward_Speed is left out because only the vertical velocity is compared.
    const GlideSettings speeds{
        .Falling_Speed = 1.5f, .LiftUp_Speed = 10.0f, .LiftDown_Speed = 1.0f};
    const struct
    {
        const char* name;
        std::uint32_t zBits;
        float modeValue;
        std::uint32_t expectedBits;
        std::uint32_t wideBits;
    } cases[] = {
        {"lift-up", 0xC1247D6Cu, 450.0f, 0x40495C36u, 0x40495C35u},
        {"lift-up", 0xC1B1CCADu, 450.0f, 0xC09A21CEu, 0xC09A21CDu},
        {"lift-down", 0xBFC1BC10u, 350.0f, 0xC0009406u, 0xC0009405u},
        {"lift-down", 0xC131D63Fu, 350.0f, 0xC1068ED4u, 0xC1068ED5u},
    };
    for (const auto& c : cases)
    {
        const float z = std::bit_cast<float>(c.zBits);
        // Repeats the calculation in double and rounds once at the end, as code that kept
        // intermediates in wider registers would.
        const double quotient = double(z) / double(speeds.Falling_Speed);
        const double wide = c.modeValue > 400.0f ? double(speeds.LiftUp_Speed) + quotient
                                                 : quotient - double(speeds.LiftDown_Speed);
        // Proves that the vector still tells the two ways apart: the wide result must have its
        // listed bits, which differ from the expected ones by one in the last place, as 0x40495C35
        // does from 0x40495C36. Without this a changed speed could leave the check below proving
        // nothing.
        ASSERT_EQ(Bits(static_cast<float>(wide)), c.wideBits) << c.name;

        FakeGame game;
        game.modeValue = c.modeValue;
        game.motionState.velocity.z = z;
        game.settings = speeds;
        game.Step();
        EXPECT_EQ(Bits(game.velocitySeen.z), c.expectedBits) << c.name;
    }
}

} // namespace
