/*
 * Runs the glide step over an in-memory double of the game and checks what the game's own method
 * would then find. A typical test sets a mode value, a fall, a movement or speeds on a FakeGame,
 * calls Step, and compares the snapshot that RunOriginalPhysics took. Step goes through
 * GlidePhysicsStep, which calls back into the double for its reads and writes, so the counters
 * there also show where the step turned back. Expected values are either worked out with the same
 * single-precision operations as the step or given as exact figures. The gate test alone looks at
 * the real glideEnabled; the others pass the gate in as a plain bool.
 */
#include "gameworld/StandardFall.h"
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
    // Holds a pointer, as the game's mover does, so the step has to go through MotionStateOf to
    // reach the velocity.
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

    float modeValue = glideSampleMode;
    int modeValueReads = 0;
    int originalCalls = 0;
    // Differs from zero, so a step that dropped the result of the game's own method and returned
    // zero would be noticed.
    std::uint32_t originalResult = 0xC0FFEE42u;

    // What the game's own method found when it ran.
    Velocity velocitySeen{};
    Movement movementSeen{};
    Mover moverSeen = nullptr;
    StepRecord stepSeen = nullptr;

    // Writes are counted because values alone can't tell a field that was left alone from one that
    // was overwritten and then put back.
    int velocityWrites = 0;
    int movementWrites = 0;

    float ReadModeValue()
    {
        ++modeValueReads;
        return modeValue;
    }
    MotionState MotionStateOf(Mover mover) { return mover->motionState; }
    Velocity ReadVelocity(MotionState state) { return state->velocity; }
    void WriteVelocity(MotionState state, Velocity velocity)
    {
        ++velocityWrites;
        state->velocity = velocity;
    }
    Movement ReadMovement(StepRecord step) { return step->movement; }
    void WriteMovement(StepRecord step, Movement movement)
    {
        ++movementWrites;
        step->movement = movement;
    }
    // Copies both values at the moment of the call, so a glide applied too late, after the game's
    // own method had run, would not show in the snapshot and the tests would fail.
    std::uint32_t RunOriginalPhysics(Mover m, StepRecord s)
    {
        ++originalCalls;
        moverSeen = m;
        stepSeen = s;
        velocitySeen = m->motionState->velocity;
        movementSeen = s->movement;
        return originalResult;
    }

    MotionStateObject motionState{standardFallVelocity};
    // Points into this same object, so motionState must outlive it. A copied FakeGame would still
    // point at the motion state of the one it was copied from; the tests build a new one instead.
    MoverObject mover{&motionState};
    StepObject step{standardFallMovement};

    GlideSettings settings{};
    bool gateOpen = true;

    std::uint32_t Step() { return GlidePhysicsStep(*this, settings, gateOpen, &mover, &step); }
};

// Equality of bits is stricter than equality of floats in one way and looser in another: 0.0f and
// -0.0f differ (0 against 0x80000000), while a NaN equals itself if its payload was kept.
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
    const GlideSettings defaults;
    // Filled by position, so the order of the fields in GlideSettings matters here: forward,
    // falling, lift-up, lift-down.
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

// The worked examples: the standard fall with the default speeds.
TEST(GlidePhysics, WorkedExamples)
{
    const Velocity unchangedVelocity = standardFallVelocity;
    const Movement unchangedMovement = standardFallMovement;
    const GlideSettings defaults;
    // Multiplied just as the step does it, so the bits can be compared. With the documented 5.1
    // the movement (1, 0.5) becomes about (5.1, 2.55).
    const Movement scaled{unchangedMovement.x * defaults.Forward_Speed,
                          unchangedMovement.y * defaults.Forward_Speed};
    const float fall = unchangedVelocity.z;
    // With the documented defaults, -9 / 1.5 gives -6. Lift-up then makes it 10 - 6 = 4, a climb,
    // and lift-down makes it -6 - 1 = -7.
    const float descent = fall / defaults.Falling_Speed;
    const Velocity glided{0.0f, 0.0f, descent};
    const Velocity liftedUp{0.0f, 0.0f, defaults.LiftUp_Speed + descent};
    const Velocity liftedDown{0.0f, 0.0f, descent - defaults.LiftDown_Speed};
    // A rising body keeps its horizontal velocity too: the step turns back before it writes
    // anything.
    const Velocity rising{unchangedVelocity.x, unchangedVelocity.y, 1.0f};
    const struct
    {
        const char* name;
        float modeValue;
        bool gateOpen;
        float verticalVelocity;
        Velocity expectedVelocity;
        Movement expectedMovement;
    } cases[] = {
        {"plain glide", glideSampleMode, true, fall, glided, scaled},
        {"lift-up", liftUpSampleMode, true, fall, liftedUp, scaled},
        {"lift-down", liftDownSampleMode, true, fall, liftedDown, scaled},
        {"outside the band", noGlideSampleMode, true, fall, unchangedVelocity, unchangedMovement},
        {"gate closed", glideSampleMode, false, fall, unchangedVelocity, unchangedMovement},
        {"rising", glideSampleMode, true, 1.0f, rising, unchangedMovement},
    };
    for (const auto& c : cases)
    {
        // A new game for each row, so that counters and rewritten values don't carry over into the
        // next.
        FakeGame game;
        game.modeValue = c.modeValue;
        game.motionState.velocity.z = c.verticalVelocity;
        game.gateOpen = c.gateOpen;

        EXPECT_EQ(game.Step(), game.originalResult) << c.name;

        // The game's own method must run exactly once whichever way the glide goes, also when it
        // turns back early or the gate is closed.
        EXPECT_EQ(game.originalCalls, 1) << c.name;
        EXPECT_EQ(game.moverSeen, &game.mover) << c.name;
        EXPECT_EQ(game.stepSeen, &game.step) << c.name;
        ExpectVelocity(game.velocitySeen, c.expectedVelocity, c.name);
        ExpectMovement(game.movementSeen, c.expectedMovement, c.name);
    }
}

TEST(GlidePhysics, ClosedGateReadsNothing)
{
    FakeGame game;
    game.gateOpen = false;
    game.Step();
    // The mode value is the first thing ApplyGlide reads, so a count of zero shows that it was
    // never entered.
    EXPECT_EQ(game.modeValueReads, 0);
    EXPECT_EQ(game.originalCalls, 1);
}

TEST(GlidePhysics, OnlyAStrictDescentIsAdjusted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cases[] = {0.0f, -0.0f, 1.0f, nan, std::numeric_limits<float>::infinity()};
    for (float z : cases)
    {
        FakeGame game;
        // Lift-up makes a wrongly applied glide visible in z: plain glide would turn 0 into 0 /
        // 1.5, which is still 0, while lift-up would give 10.
        game.modeValue = liftUpSampleMode;
        game.motionState.velocity.z = z;
        EXPECT_EQ(game.Step(), game.originalResult);
        // Compared as bits, since the NaN row would fail an ordinary comparison with itself and a
        // lost sign on -0.0f would pass one.
        EXPECT_EQ(Bits(game.velocitySeen.z), Bits(z)) << z;
        EXPECT_EQ(game.velocitySeen.x, standardFallVelocity.x) << z;
        ExpectMovement(game.movementSeen, standardFallMovement, "z=" + std::to_string(z));
    }
}

TEST(GlidePhysics, DescentZeroesHorizontalVelocityWhateverItWas)
{
    // Only the fall and the scaled movement are tested for being finite. A NaN or an infinity in
    // the old x or y doesn't stop the glide, because those two are replaced and never used in the
    // arithmetic.
    const Velocity cases[] = {
        {0.0f, 0.0f, -1.0f},
        {-1e30f, 1e30f, -1.0f},
        {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -1.0f}};
    for (const Velocity& v : cases)
    {
        FakeGame game;
        game.motionState.velocity = v;
        game.Step();
        // All bits clear means positive zero. Multiplying the old value by zero would not do: it
        // gives -0.0f for -1e30f and NaN for the last row.
        EXPECT_EQ(Bits(game.velocitySeen.x), 0u);
        EXPECT_EQ(Bits(game.velocitySeen.y), 0u);
    }
}

// The game never gets an infinity or a NaN from the glide: a step whose
// scaled movement or new vertical speed would leave single precision leaves
// both as the game had them, in every band. The speeds themselves are taken
// as the file gives them. (The step reads the descent again after scaling the
// movement, since the two may share bytes; the hook's tests show that with
// overlapping objects.)
TEST(GlidePhysics, AStepThatWouldOverflowLeavesTheGameAsItWas)
{
    const GlideSettings defaults{};
    // A float ends near 3.403e38. On -9 this speed gives -9e36, which fits; on -350 it gives
    // -3.5e38, which becomes minus infinity, and neither lift brings that back. The speeds not
    // named keep their defaults.
    const GlideSettings slowFall{.Falling_Speed = 1e-36f};
    // Here the quotient fits and the lift overflows: -9 / 1e-37 is -9e37, and either lift takes it
    // to -3.9e38. Plain glide stops at -9e37, so the same speeds also give a finite row. This
    // shows that the check must come after the lift, not after the division.
    const GlideSettings lifts{
        .Falling_Speed = 1e-37f, .LiftUp_Speed = -3e38f, .LiftDown_Speed = 3e38f};
    // A movement of 1 scales to 3e38 and fits, 1.2 scales to 3.6e38 and doesn't. The rows put the
    // 1.2 in x, in y and with a minus sign, so a check of one component or one sign would not
    // pass.
    const GlideSettings fastForward{.Forward_Speed = 3e38f};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The outcomes follow the order of work in ApplyGlide. The scaled movement is checked before
    // the first write, so an overflow there leaves nothing to undo; the vertical speed is worked
    // out after the movement has been written, so an overflow there has to put the movement back.
    enum class Outcome
    {
        Written,          // a finite step: velocity and movement rewritten
        MovementRestored, // the new vertical speed overflows: the movement goes back
        NothingWritten,   // the scaled movement overflows
    };
    const struct
    {
        const char* name;
        GlideSettings settings;
        float modeValue;
        float z;
        Movement movement;
        Outcome outcome;
    } cases[] = {
        {"Falling_Speed 1e-36 on -9, finite",
         slowFall,
         glideSampleMode,
         -9.0f,
         {1.0f, 0.5f},
         Outcome::Written},
        {"Falling_Speed 1e-36 on -350",
         slowFall,
         glideSampleMode,
         -350.0f,
         {1.0f, 0.5f},
         Outcome::MovementRestored},
        {"Falling_Speed 1e-36 on -350, lift-up",
         slowFall,
         liftUpSampleMode,
         -350.0f,
         {1.0f, 0.5f},
         Outcome::MovementRestored},
        {"Falling_Speed 1e-36 on -350, lift-down",
         slowFall,
         liftDownSampleMode,
         -350.0f,
         {1.0f, 0.5f},
         Outcome::MovementRestored},
        {"LiftDown_Speed 3e38 past a finite quotient",
         lifts,
         liftDownSampleMode,
         -9.0f,
         {1.0f, 0.5f},
         Outcome::MovementRestored},
        {"LiftUp_Speed -3e38 past a finite quotient",
         lifts,
         liftUpSampleMode,
         -9.0f,
         {1.0f, 0.5f},
         Outcome::MovementRestored},
        {"the same quotient in plain glide, finite",
         lifts,
         glideSampleMode,
         -9.0f,
         {1.0f, 0.5f},
         Outcome::Written},
        {"Forward_Speed 3e38 on a movement of 1.2",
         fastForward,
         glideSampleMode,
         -9.0f,
         {1.2f, 0.5f},
         Outcome::NothingWritten},
        {"Forward_Speed 3e38 on 1.2, lift-up",
         fastForward,
         liftUpSampleMode,
         -9.0f,
         {0.5f, 1.2f},
         Outcome::NothingWritten},
        {"Forward_Speed 3e38 on 1.2, lift-down",
         fastForward,
         liftDownSampleMode,
         -9.0f,
         {-1.2f, 0.5f},
         Outcome::NothingWritten},
        {"Forward_Speed 3e38 on a movement of 1, finite",
         fastForward,
         glideSampleMode,
         -9.0f,
         {1.0f, 0.5f},
         Outcome::Written},
        {"the game's own infinite fall",
         defaults,
         glideSampleMode,
         -inf,
         {1.0f, 0.5f},
         Outcome::MovementRestored},
        {"the game's own NaN movement",
         defaults,
         glideSampleMode,
         -9.0f,
         {nan, 0.5f},
         Outcome::NothingWritten},
    };
    for (const auto& c : cases)
    {
        FakeGame game;
        game.settings = c.settings;
        game.modeValue = c.modeValue;
        game.motionState.velocity.z = c.z;
        game.step.movement = c.movement;
        // The standard fall's x and y with the row's own z: what must still be there if the glide
        // left the velocity alone.
        const Velocity asTheGameHadIt{standardFallVelocity.x, standardFallVelocity.y, c.z};

        EXPECT_EQ(game.Step(), game.originalResult) << c.name;

        // Without a call the snapshot would still hold its initial zeros, and the comparisons
        // below would say nothing about the step.
        ASSERT_EQ(game.originalCalls, 1) << c.name;
        switch (c.outcome)
        {
        case Outcome::Written:
        {
            const Movement scaled{c.movement.x * c.settings.Forward_Speed,
                                  c.movement.y * c.settings.Forward_Speed};
            const float quotient = c.z / c.settings.Falling_Speed;
            const GlideMode mode = GlideModeFor(c.modeValue);
            // Follows the step's own choice and order of operations in float, so the rounding
            // agrees as well.
            const float w = mode.liftUp     ? c.settings.LiftUp_Speed + quotient
                            : mode.liftDown ? quotient - c.settings.LiftDown_Speed
                                            : quotient;
            // Guards the table itself: a row that overflows by mistake is reported as a bad row,
            // not as a wrong glide.
            ASSERT_TRUE(std::isfinite(w) && std::isfinite(scaled.x) && std::isfinite(scaled.y))
                << c.name << ": the row is meant to be finite";
            ExpectVelocity(game.velocitySeen, {0.0f, 0.0f, w}, c.name);
            ExpectMovement(game.movementSeen, scaled, c.name);
            break;
        }
        case Outcome::MovementRestored:
            ExpectVelocity(game.velocitySeen, asTheGameHadIt, c.name);
            ExpectMovement(game.movementSeen, c.movement, c.name);
            EXPECT_EQ(game.movementWrites, 2) << c.name << ": scaled, then put back";
            // The new vertical speed is checked before WriteVelocity, so the velocity needs no
            // restoring and must not be written even once.
            EXPECT_EQ(game.velocityWrites, 0) << c.name;
            break;
        case Outcome::NothingWritten:
            ExpectVelocity(game.velocitySeen, asTheGameHadIt, c.name);
            ExpectMovement(game.movementSeen, c.movement, c.name);
            // Writing the old values back would pass the two comparisons above; only the count
            // shows that the step turned back before its first write.
            EXPECT_EQ(game.movementWrites, 0) << c.name;
            EXPECT_EQ(game.velocityWrites, 0) << c.name;
            break;
        }
    }
}

// Nothing is kept from a step that was left alone: the next one glides.
TEST(GlidePhysics, AfterAnOverflowTheNextStepIsJudgedAnew)
{
    FakeGame game;
    game.settings.Falling_Speed = 1e-36f;
    game.motionState.velocity.z = -350.0f;
    game.Step();
    ExpectVelocity(game.velocitySeen, {standardFallVelocity.x, standardFallVelocity.y, -350.0f},
                   "overflowing step");

    // The same game goes on, with only the fall changed. The horizontal velocity and the movement
    // are still the standard ones, because the overflowing step put back what it had scaled.
    game.motionState.velocity.z = -9.0f;
    game.Step();
    ExpectVelocity(game.velocitySeen, {0.0f, 0.0f, -9.0f / 1e-36f}, "next step");
    EXPECT_EQ(game.originalCalls, 2);
}

TEST(GlidePhysics, SettingsShapeTheResult)
{
    // By position: forward 2, falling 3, lift-up 0.5, lift-down 4. Each differs from its
    // documented default, so a step that ignored one of them would miss a figure below. The fall
    // gives -9 / 3 = -3, then -3 + 0.5 = -2.5 or -3 - 4 = -7, all exact in float.
    const GlideSettings tuned{2.0f, 3.0f, 0.5f, 4.0f};
    const struct
    {
        float modeValue;
        float expectedZ;
    } cases[] = {{glideSampleMode, -3.0f}, {liftUpSampleMode, -2.5f}, {liftDownSampleMode, -7.0f}};
    for (const auto& c : cases)
    {
        // The figures above are worked out for this fall.
        FakeGame game;
        game.motionState.velocity.z = -9.0f;
        game.step.movement = {1.0f, 0.5f};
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
    const GlideSettings speeds{
        .Falling_Speed = 1.5f, .LiftUp_Speed = 10.0f, .LiftDown_Speed = 1.0f};
    // In the first row z is about -10.28 and the exact quotient about -6.854. Rounding that
    // quotient to float moves it by a third of its last place. Adding 10 leaves about 3.146, whose
    // last place is half as large, so the shift counts as two thirds of a place and the final bits
    // end in 36 instead of 35.
    const struct
    {
        const char* name;
        std::uint32_t zBits;
        float modeValue;
        std::uint32_t expectedBits;
        std::uint32_t wideBits;
    } cases[] = {
        {"lift-up", 0xC1247D6Cu, liftUpSampleMode, 0x40495C36u, 0x40495C35u},
        {"lift-up", 0xC1B1CCADu, liftUpSampleMode, 0xC09A21CEu, 0xC09A21CDu},
        {"lift-down", 0xBFC1BC10u, liftDownSampleMode, 0xC0009406u, 0xC0009405u},
        {"lift-down", 0xC131D63Fu, liftDownSampleMode, 0xC1068ED4u, 0xC1068ED5u},
    };
    for (const auto& c : cases)
    {
        const float z = std::bit_cast<float>(c.zBits);
        // Double stands for the wider precision: the quotient keeps its extra bits through the
        // lift, and the cast below rounds to float once.
        const double quotient = double(z) / double(speeds.Falling_Speed);
        // The exact comparison holds because the rows store this very constant; any other mode
        // value is taken as lift-down.
        const double wide = c.modeValue == liftUpSampleMode
                                ? double(speeds.LiftUp_Speed) + quotient
                                : quotient - double(speeds.LiftDown_Speed);
        // Confirms that the row still tells the two ways of rounding apart. With other speeds both
        // might give the same bits, and the check below would then prove nothing.
        ASSERT_EQ(Bits(static_cast<float>(wide)), c.wideBits) << c.name;

        FakeGame game;
        game.modeValue = c.modeValue;
        game.motionState.velocity.z = z;
        game.settings = speeds;
        game.Step();
        // Fails if the step's intermediate values are kept in wider registers, as x87 code can do.
        EXPECT_EQ(Bits(game.velocitySeen.z), c.expectedBits) << c.name;
    }
}

} // namespace
