/*
 * Calls the real PhysicsHook on hand-built game objects and checks what the game's own method
 * would then find. Each hook test resets the shared objects, writes the mode value, clears
 * physicsSeen and calls the hook, which must reach RecordingPhysicsOriginal through
 * physicsTrampoline. That function copies the velocity and movement it was handed, and the test
 * compares them bit for bit with values worked out from the settings. The gate, the settings and
 * the trampoline are globals, so the fixture puts them into a known state around each test.
 */
#include "detour/CodeBytes.h"
#include "glide/tests/ModeValueCell.h"
#include "testing/MethodCallSetup.h"

#include "gameworld/StandardFall.h"
#include "glide/GameMemory.h"
#include "glide/GlideGate.h"
#include "glide/GlideHooks.h"
#include "glide/GlidePhysics.h"
#include "settings/PluginSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace
{

// Captured during static initialisation, before any test stores a trampoline.
const bool physicsTrampolineNullAtLoad = physicsTrampoline == nullptr;

constexpr std::size_t motionStatePointerAt = GameMemory::motionStatePointerOffset;
constexpr std::size_t velocityAt = GameMemory::velocityOffset;
constexpr std::size_t movementAt = GameMemory::movementOffset;
// Non-zero, so that a stray write of zeros shows as well; only a stray byte equal to 0xA5 would
// pass unseen.
constexpr std::byte untouched{0xA5};

// One mover, its motion state and one step record, as the game lays them out.
// Every byte that is not a field the glide may write holds a pattern, so a
// write at a wrong offset or of a wrong width is caught.
struct GameObjects
{
    alignas(16) std::array<std::byte, motionStatePointerAt + 8> mover;
    alignas(16) std::array<std::byte, velocityAt + 0x20> motionState;
    alignas(16) std::array<std::byte, movementAt + 0x10> step;

    // The fill comes first because it covers the fields too. The motion state's address is stored
    // as four bytes, so the tests depend on 32-bit pointers.
    void Reset(Velocity velocity, Movement movement)
    {
        mover.fill(untouched);
        motionState.fill(untouched);
        step.fill(untouched);
        const std::uint32_t state = AddressOf(motionState.data());
        std::memcpy(mover.data() + motionStatePointerAt, &state, sizeof state);
        std::memcpy(motionState.data() + velocityAt, &velocity, sizeof velocity);
        std::memcpy(step.data() + movementAt, &movement, sizeof movement);
    }
};

GameObjects objects;

// What the game's own physics method found when it ran, read through the
// pointers it was given.
struct PhysicsSighting
{
    int calls = 0;
    std::uint32_t mover = 0;
    std::uint32_t step = 0;
    Velocity velocity{};
    Movement movement{};
};

PhysicsSighting physicsSeen;
// Returned by the recording function. Cases set it before the call, so the hook has to hand back
// the original's answer rather than one of its own.
std::uint32_t physicsResult = 0;

// Declaring the function by its type gives the definition below whatever calling convention that
// type carries, as a call through the trampoline needs.
PhysicsMethodType RecordingPhysicsOriginal;

// Reads through its arguments and not from objects, so a wrong pointer passed on by the hook shows
// in the values. The overlap test also relies on this, as its movement lies inside the motion
// state.
std::uint32_t RecordingPhysicsOriginal(GameMover* mover, GameStepRecord* step) noexcept
{
    ++physicsSeen.calls;
    physicsSeen.mover = AddressOf(mover);
    physicsSeen.step = AddressOf(step);
    const std::byte* moverBytes = reinterpret_cast<const std::byte*>(mover);
    const std::byte* stepBytes = reinterpret_cast<const std::byte*>(step);
    std::uint32_t state = 0;
    std::memcpy(&state, moverBytes + motionStatePointerAt, sizeof state);
    std::memcpy(&physicsSeen.velocity, reinterpret_cast<const std::byte*>(state) + velocityAt,
                sizeof physicsSeen.velocity);
    std::memcpy(&physicsSeen.movement, stepBytes + movementAt, sizeof physicsSeen.movement);
    return physicsResult;
}

// Comparing bits tells 0.0f from -0.0f, which == does not, and lets a NaN match itself.
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Nine characters hold eight digits and the terminator. Hexadecimal keeps neighbouring floats
// apart in a message: 349.0f is 43AE8000 and the next float up 43AE8001.
std::string ToHex(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Every byte outside the velocity and the movement, and the motion state
// pointer, are as Reset left them.
void ExpectOnlyTheFieldsChanged(const std::string& context)
{
    const auto expectFilled =
        [&](const auto& bytes, std::size_t fieldAt, std::size_t fieldSize, const char* object)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
        {
            if (i >= fieldAt && i < fieldAt + fieldSize)
            {
                continue;
            }
            if (bytes[i] != untouched)
            {
                ADD_FAILURE() << context << ": " << object << " byte 0x" << std::hex << i
                              << " changed";
                return;
            }
        }
    };
    expectFilled(objects.mover, motionStatePointerAt, 4, "mover");
    expectFilled(objects.motionState, velocityAt, sizeof(Velocity), "motion state");
    expectFilled(objects.step, movementAt, sizeof(Movement), "step record");

    std::uint32_t state = 0;
    std::memcpy(&state, objects.mover.data() + motionStatePointerAt, sizeof state);
    EXPECT_EQ(state, AddressOf(objects.motionState.data())) << context;
}

class PhysicsHookMachine : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test writes
        // through a null modeValue.
        modeValue = ModeValueCell();
        ASSERT_NE(modeValue, nullptr) << "cannot own the game's mode value address";
        // No detour is installed here: the tests call PhysicsHook directly, and this pointer is
        // where it finds the original method.
        physicsTrampoline = reinterpret_cast<void*>(&RecordingPhysicsOriginal);
        glideEnabled.store(true);
        glideSettings = GlideSettings{};
    }
    void TearDown() override
    {
        physicsTrampoline = nullptr;
        glideEnabled.store(true);
        glideSettings = GlideSettings{};
    }

    float* modeValue = nullptr;
};

TEST(PhysicsHookLoad, TrampolineIsNullFromLoad)
{
    // Checks the flag captured at load, because TearDown sets the pointer to null and reading it
    // now would prove nothing.
    EXPECT_TRUE(physicsTrampolineNullAtLoad);
}

// The worked examples, called as the game calls the method: mover in ECX, the
// step record on a stack aligned to 4 bytes only.
TEST_F(PhysicsHookMachine, WorkedExamplesAtEveryStackAlignment)
{
    const Velocity falling = standardFallVelocity;
    const Movement moving = standardFallMovement;
    const GlideSettings defaults{};
    const Movement scaled{moving.x * defaults.Forward_Speed, moving.y * defaults.Forward_Speed};
    // Dividing by Falling_Speed means a larger setting gives a slower fall; lift-up then adds its
    // speed to this descent and lift-down subtracts its own.
    const float descent = falling.z / defaults.Falling_Speed;
    const float liftedUp = defaults.LiftUp_Speed + descent;
    const float liftedDown = descent - defaults.LiftDown_Speed;
    // Four different values, so that reading one setting in place of another changes a result.
    const GlideSettings tuned{2.0f, 3.0f, 0.5f, 0.25f};
    const Movement tunedScaled{moving.x * tuned.Forward_Speed, moving.y * tuned.Forward_Speed};
    const float tunedDescent = falling.z / tuned.Falling_Speed;
    const Velocity tunedUp{0.0f, 0.0f, tuned.LiftUp_Speed + tunedDescent};
    const Velocity tunedDown{0.0f, 0.0f, tunedDescent - tuned.LiftDown_Speed};
    const float fall = falling.z;
    // Where the glide acts, the horizontal velocity must become zero and the movement is scaled.
    // The rows for outside the band, closed gate and rising each take away one condition and
    // expect both fields exactly as they were.
    const struct
    {
        const char* name;
        float modeValue;
        bool gateOpen;
        float verticalVelocity;
        GlideSettings settings;
        Velocity expectedVelocity;
        Movement expectedMovement;
    } cases[] = {
        {"plain glide", glideSampleMode, true, fall, defaults, {0.0f, 0.0f, descent}, scaled},
        {"lift-up", liftUpSampleMode, true, fall, defaults, {0.0f, 0.0f, liftedUp}, scaled},
        {"lift-down", liftDownSampleMode, true, fall, defaults, {0.0f, 0.0f, liftedDown}, scaled},
        {"outside the band", noGlideSampleMode, true, fall, defaults, falling, moving},
        {"gate closed", glideSampleMode, false, fall, defaults, falling, moving},
        {"rising", glideSampleMode, true, 1.0f, defaults, {falling.x, falling.y, 1.0f}, moving},
        {"lift-up, tuned", liftUpSampleMode, true, fall, tuned, tunedUp, tunedScaled},
        {"lift-down, tuned", liftDownSampleMode, true, fall, tuned, tunedDown, tunedScaled},
    };
    const std::uint32_t entryRemainders[] = {0, 4, 8, 12};

    // Eight cases at four alignments make 32 calls, each with its own result from 0x7E5A0001 to
    // 0x7E5A0020, so an answer left over from an earlier call is noticed.
    std::uint32_t nextResult = 0x7E5A0001;
    for (const auto& c : cases)
    {
        for (const std::uint32_t remainder : entryRemainders)
        {
            const std::string context =
                std::string(c.name) + ", esp % 16 = " + std::to_string(remainder);
            objects.Reset({falling.x, falling.y, c.verticalVelocity}, moving);
            *modeValue = c.modeValue;
            glideEnabled.store(c.gateOpen);
            glideSettings = c.settings;
            physicsSeen = PhysicsSighting{};
            physicsResult = nextResult++;

            // An ordinary C++ call leaves the stack alignment to the compiler and shows nothing of
            // the registers, so the call goes through a record that sets them and keeps their
            // values afterwards.
            MethodCallSetup call =
                MarkedMethodCall(AddressOf(reinterpret_cast<const void*>(&PhysicsHook)),
                                 AddressOf(objects.mover.data()), AddressOf(objects.step.data()),
                                 0xCA11E25Bu, remainder);
            CallWithRegisters(&call);

            ASSERT_EQ(call.EspAtEntry() % 16, remainder) << context;
            EXPECT_EQ(call.eax, physicsResult) << context;
            // With ESP at 0x1000 before the call, it must be 0x1004 after: the return address is
            // gone, and so are the four bytes of the step argument. The mover travels in ECX and
            // takes no stack.
            EXPECT_EQ(call.espAfterReturn, call.espAtCall + 4)
                << context << ": the callee removes its one stack argument";
            EXPECT_EQ(call.ebxAfter, call.ebx) << context;
            EXPECT_EQ(call.esiAfter, call.esi) << context;
            EXPECT_EQ(call.ediAfter, call.edi) << context;
            EXPECT_EQ(call.ebpAfter, call.ebp) << context;

            ASSERT_EQ(physicsSeen.calls, 1) << context;
            EXPECT_EQ(physicsSeen.mover, call.ecx) << context;
            EXPECT_EQ(physicsSeen.step, call.argument) << context;
            EXPECT_EQ(Bits(physicsSeen.velocity.x), Bits(c.expectedVelocity.x)) << context;
            EXPECT_EQ(Bits(physicsSeen.velocity.y), Bits(c.expectedVelocity.y)) << context;
            EXPECT_EQ(Bits(physicsSeen.velocity.z), Bits(c.expectedVelocity.z))
                << context << ": z = " << physicsSeen.velocity.z;
            EXPECT_EQ(Bits(physicsSeen.movement.x), Bits(c.expectedMovement.x))
                << context << ": x = " << physicsSeen.movement.x;
            EXPECT_EQ(Bits(physicsSeen.movement.y), Bits(c.expectedMovement.y))
                << context << ": y = " << physicsSeen.movement.y;
            ExpectOnlyTheFieldsChanged(context);
            EXPECT_EQ(*modeValue, c.modeValue) << context << ": the mode value is only read";
        }
    }
}

enum class Adjustment
{
    None,
    Plain,
    LiftUp,
    LiftDown,
};

// Steps to the adjacent float: 349.0f, bits 43AE8000, becomes 43AE7FFF, about 0.00003 lower.
float Below(float value)
{
    return std::nextafter(value, -std::numeric_limits<float>::infinity());
}

float Above(float value)
{
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

// Each band limit, its float neighbours on both sides, both kinds of NaN and
// both infinities, through the real hook: which adjustment ran shows in what
// the game's own method finds. A band test with its comparison flipped (at or
// above for above, or the reverse) moves one of these values to another
// adjustment.
TEST_F(PhysicsHookMachine, BandEdgesSelectTheAdjustment)
{
    const float quietNan = std::numeric_limits<float>::quiet_NaN();
    // Exponent bits all set, top mantissa bit clear and a lower one set: that makes the NaN a
    // signalling one.
    const float signallingNan = std::bit_cast<float>(0x7FA00000u);
    const float inf = std::numeric_limits<float>::infinity();
    // Lift-down lies strictly between 349 and 351, lift-up strictly between 449 and 451, and the
    // plain glide takes 351 to 449 with both ends included. The NaNs and the infinities fall in no
    // band.
    const struct
    {
        float modeValue;
        Adjustment adjustment;
    } cases[] = {
        {Below(349.0f), Adjustment::None},
        {349.0f, Adjustment::None},
        {Above(349.0f), Adjustment::LiftDown},
        {Below(351.0f), Adjustment::LiftDown},
        {351.0f, Adjustment::Plain},
        {Above(351.0f), Adjustment::Plain},
        {Below(449.0f), Adjustment::Plain},
        {449.0f, Adjustment::Plain},
        {Above(449.0f), Adjustment::LiftUp},
        {Below(451.0f), Adjustment::LiftUp},
        {451.0f, Adjustment::None},
        {Above(451.0f), Adjustment::None},
        {quietNan, Adjustment::None},
        {-quietNan, Adjustment::None},
        {signallingNan, Adjustment::None},
        {inf, Adjustment::None},
        {-inf, Adjustment::None},
    };
    // With the default speeds and the standard fall, each adjustment leaves its
    // own vertical velocity.
    const Velocity falling = standardFallVelocity;
    const Movement moving = standardFallMovement;
    const GlideSettings defaults{};
    const Movement scaled{moving.x * defaults.Forward_Speed, moving.y * defaults.Forward_Speed};
    const float descent = falling.z / defaults.Falling_Speed;
    const auto expected = [&](Adjustment adjustment) -> std::pair<Velocity, Movement>
    {
        switch (adjustment)
        {
        case Adjustment::Plain:
            return {{0.0f, 0.0f, descent}, scaled};
        case Adjustment::LiftUp:
            return {{0.0f, 0.0f, defaults.LiftUp_Speed + descent}, scaled};
        case Adjustment::LiftDown:
            return {{0.0f, 0.0f, descent - defaults.LiftDown_Speed}, scaled};
        case Adjustment::None:
            break;
        }
        return {falling, moving};
    };

    // The gate and settings stay as SetUp left them, open and at their defaults, so the mode value
    // alone decides the outcome.
    for (const auto& c : cases)
    {
        const std::uint32_t modeBits = Bits(c.modeValue);
        const std::string context = "mode value bits 0x" + ToHex(modeBits);
        objects.Reset(falling, moving);
        // Copied as bytes, since a float load and store on the x87 unit would turn a signalling
        // NaN into a quiet one.
        std::memcpy(modeValue, &c.modeValue, sizeof c.modeValue);
        physicsSeen = PhysicsSighting{};
        physicsResult = 0x5EED0000u + modeBits % 0x10000u;

        const std::uint32_t returned =
            PhysicsHook(reinterpret_cast<GameMover*>(objects.mover.data()),
                        reinterpret_cast<GameStepRecord*>(objects.step.data()));

        const auto [velocity, movement] = expected(c.adjustment);
        EXPECT_EQ(returned, physicsResult) << context;
        ASSERT_EQ(physicsSeen.calls, 1) << context;
        EXPECT_EQ(Bits(physicsSeen.velocity.x), Bits(velocity.x)) << context;
        EXPECT_EQ(Bits(physicsSeen.velocity.y), Bits(velocity.y)) << context;
        EXPECT_EQ(Bits(physicsSeen.velocity.z), Bits(velocity.z))
            << context << ": z = " << physicsSeen.velocity.z;
        EXPECT_EQ(Bits(physicsSeen.movement.x), Bits(movement.x)) << context;
        EXPECT_EQ(Bits(physicsSeen.movement.y), Bits(movement.y)) << context;
        // Compared as bits, because a NaN read back as a float would never equal itself.
        std::uint32_t modeAfter = 0;
        std::memcpy(&modeAfter, modeValue, sizeof modeAfter);
        EXPECT_EQ(modeAfter, modeBits) << context << ": the mode value is only read";
    }
}

// A game may lay the step's movement over the velocity: here the movement's x
// is the velocity's z. The glide then finds the descent it divides changed by
// its own scaling, and a step that overflows only with that descent is put
// back whole: the movement as it was read, and so the velocity too.
TEST_F(PhysicsHookMachine, MovementOverTheVelocityIsReadAgainAndPutBackWhole)
{
    const GlideSettings defaults{};
    // The other settings keep their defaults. Here -9 / 1e-37 is -9e37, still within float range,
    // whose limit is about 3.4e38; the scaled descent overflows once Forward_Speed is above about
    // 3.78.
    const GlideSettings slowFall{.Falling_Speed = 1e-37f};
    const float scaledZ = -9.0f * defaults.Forward_Speed;
    const float glided = scaledZ / defaults.Falling_Speed;
    ASSERT_TRUE(std::isfinite(-9.0f / slowFall.Falling_Speed) &&
                !std::isfinite(scaledZ / slowFall.Falling_Speed))
        << "the second row must overflow only with the descent read again";
    // In the finite row the same four bytes are velocity z and movement x, so both expect the
    // value that was scaled and then divided. In the overflow row each field returns to its
    // starting value.
    const struct
    {
        const char* name;
        GlideSettings settings;
        Velocity expectedVelocity;
        Movement expectedMovement;
    } cases[] = {
        {"finite", defaults, {0.0f, 0.0f, glided}, {glided, 0.5f * defaults.Forward_Speed}},
        {"overflows after the movement is scaled", slowFall, {3.0f, -2.0f, -9.0f}, {-9.0f, 0.5f}},
    };
    for (const auto& c : cases)
    {
        // The movement given here goes into objects.step, which this test does not pass to the
        // hook.
        objects.Reset({3.0f, -2.0f, -9.0f}, {0.0f, 0.0f});
        std::byte* velocity = objects.motionState.data() + velocityAt;
        // Lies directly after the 12-byte velocity, where the movement's y falls.
        const float afterVelocity = 0.5f;
        std::memcpy(velocity + 12, &afterVelocity, sizeof afterVelocity);
        // Chosen so that step plus movementAt lands on velocity plus 8, the velocity's z.
        std::byte* step = velocity + 8 - movementAt;
        *modeValue = glideSampleMode;
        glideSettings = c.settings;
        physicsSeen = PhysicsSighting{};
        physicsResult = 0x0E71A9u;

        EXPECT_EQ(PhysicsHook(reinterpret_cast<GameMover*>(objects.mover.data()),
                              reinterpret_cast<GameStepRecord*>(step)),
                  physicsResult)
            << c.name;

        // Even a step that is put back must reach the game's method once.
        ASSERT_EQ(physicsSeen.calls, 1) << c.name;
        EXPECT_EQ(Bits(physicsSeen.velocity.x), Bits(c.expectedVelocity.x)) << c.name;
        EXPECT_EQ(Bits(physicsSeen.velocity.y), Bits(c.expectedVelocity.y)) << c.name;
        EXPECT_EQ(Bits(physicsSeen.velocity.z), Bits(c.expectedVelocity.z))
            << c.name << ": z = " << physicsSeen.velocity.z;
        EXPECT_EQ(Bits(physicsSeen.movement.x), Bits(c.expectedMovement.x))
            << c.name << ": x = " << physicsSeen.movement.x;
        EXPECT_EQ(Bits(physicsSeen.movement.y), Bits(c.expectedMovement.y))
            << c.name << ": y = " << physicsSeen.movement.y;
    }
}

} // namespace
