/*
 * Calls the game's methods with prepared objects and registers, and compares the calls with what
 * the game's own methods noted in gameMethodLog. That log is global and keeps the last call of
 * each method, so it must be read before another call is made. For a call with chosen registers,
 * RegisterCall fills a setup, the test runs it, and the Expect functions then check the values it
 * holds afterwards. Vectors and whole traces are compared by their bits.
 */
#include "GameProbe.h"

#include "glide/GameMemory.h"
#include "standin/GameImage.h"
#include "standin/GameMethods.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace
{
// Fills the reserved bytes with a nonzero pattern, so code that reads them by mistake doesn't find
// a convenient zero. The member must be an array, since sizeof sets the length.
template <class T> void FillReserved(T& object)
{
    std::memset(object.reserved, 0x5A, sizeof object.reserved);
}

std::string Text(float value)
{
    char text[32];
    // Nine significant digits tell any two different finite floats apart, so a failure message
    // shows a difference in the last bit: 0.1f prints as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
} // namespace

PhysicsOutcome CallPhysicsOnce(float modeValue, GameVector3 velocity, GameVector2 movement)
{
    GameMotionState motion{};
    FillReserved(motion);
    motion.velocity = velocity;
    GameMover mover{};
    FillReserved(mover);
    mover.motionState = &motion;
    GameStepRecord step{};
    FillReserved(step);
    step.movement = movement;
    step.deltaTime = 1.0f / 30.0f;

    // The value stays in the game image after this call and holds for later calls until it is set
    // again.
    SetModeValue(modeValue);
    // The counter runs on through the whole process, so only the difference tells how often the
    // game's own method ran in this call; 0 means it was never reached.
    const std::uint32_t runsBefore = gameMethodLog.physicsCalls;
    const std::uint32_t returned = CallPhysicsMethod(&mover, &step);
    const PhysicsMethodCall& own = gameMethodLog.lastPhysics;
    EXPECT_EQ(own.mover, &mover);
    EXPECT_EQ(own.step, &step);
    return PhysicsOutcome{own.velocity, own.movement, returned, own.result,
                          gameMethodLog.physicsCalls - runsBefore};
}

MethodCallSetup RegisterCall(std::uint32_t target, std::uint32_t ecx, std::uint32_t argument,
                             std::uint32_t bias)
{
    MethodCallSetup setup{};
    setup.target = target;
    setup.ecx = ecx;
    // Each register gets a different pattern, so a value that turns up in the wrong register is
    // noticed. EDX is checked only on entry, because a callee may change it.
    setup.edx = 0xEDC0FFEEu;
    setup.ebx = 0xB0B1B2B3u;
    setup.esi = 0x5E5E5E5Eu;
    setup.edi = 0xD0D1D2D3u;
    setup.ebp = 0xBEBEBEBEu;
    setup.argument = argument;
    setup.stackBias = bias;
    return setup;
}

void ExpectCalleeConventionKept(const MethodCallSetup& setup)
{
    // espAtCall is taken with the argument already pushed. If it is 0x1000, the return address
    // goes to 0x0FFC, and returning with the argument removed leaves 0x1004.
    EXPECT_EQ(setup.espAfterReturn, setup.espAtCall + 4) << "the callee removes its argument";
    EXPECT_EQ(setup.ebxAfter, setup.ebx);
    EXPECT_EQ(setup.esiAfter, setup.esi);
    EXPECT_EQ(setup.ediAfter, setup.edi);
    EXPECT_EQ(setup.ebpAfter, setup.ebp);
}

void ExpectStateCallHonoured(const MethodCallSetup& setup, std::uint32_t returned,
                             const GameStateRecord& record)
{
    const StateMethodEntry& entry = gameMethodLog.lastState.entry;
    EXPECT_EQ(entry.ecx, setup.ecx);
    EXPECT_EQ(entry.edx, setup.edx);
    EXPECT_EQ(entry.ebx, setup.ebx);
    EXPECT_EQ(entry.ebp, setup.ebp);
    EXPECT_EQ(entry.edi, setup.edi);
    // Only the return address may lie between the caller's stack and the method's entry; a detour
    // that left anything more on the stack would fail here.
    EXPECT_EQ(entry.entryEsp, setup.espAtCall - 4) << "same stack as the game's call";
    EXPECT_EQ(entry.returnAddress, setup.returnAddress) << "returns straight to the game";
    EXPECT_EQ(entry.record, &record);
    EXPECT_EQ(gameMethodLog.lastState.stateCode, record.stateCode);
    // ECX is read back as a pointer, so the setup must have been made with the address of a live
    // GameStateOwner.
    EXPECT_EQ(reinterpret_cast<GameStateOwner*>(setup.ecx)->currentStateCode, record.stateCode);
    EXPECT_EQ(returned, gameMethodLog.lastState.result);
    EXPECT_EQ(setup.eax, returned);
    ExpectCalleeConventionKept(setup);
}

void SetModeValue(float modeValue)
{
    GameImage::ObjectAt<float>(GameMemory::modeValueAddress) = modeValue;
}

std::uint32_t SendStateCode(std::int32_t stateCode)
{
    // One owner serves all calls, so it keeps the state code from the call before, while the
    // record is new each time.
    static GameStateOwner owner{};
    GameStateRecord record{};
    FillReserved(record);
    record.stateCode = stateCode;
    return CallStateMethod(&owner, &record);
}

bool operator==(const GameVector3& a, const GameVector3& b)
{
    // Plain float comparison would call 0.0 and -0.0 equal and a NaN unequal to itself; the bits
    // do neither.
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

bool operator==(const GameVector2& a, const GameVector2& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

void PrintTo(const GameVector3& v, std::ostream* out)
{
    *out << '(' << Text(v.x) << ", " << Text(v.y) << ", " << Text(v.z) << ')';
}

void PrintTo(const GameVector2& v, std::ostream* out)
{
    *out << '(' << Text(v.x) << ", " << Text(v.y) << ')';
}

void ExpectSameTrace(std::span<const StepTrace> expected, std::span<const StepTrace> actual)
{
    // The loop indexes both traces by the size of the first, so different sizes must end the
    // comparison here.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const StepTrace& e = expected[i];
        const StepTrace& a = actual[i];
        SCOPED_TRACE("phase " + std::to_string(e.phase) + " step " + std::to_string(e.step));
        ASSERT_EQ(e.phase, a.phase);
        ASSERT_EQ(e.step, a.step);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.modeValue),
                  std::bit_cast<std::uint32_t>(a.modeValue));
        EXPECT_EQ(e.velocityBefore, a.velocityBefore);
        EXPECT_EQ(e.movementBefore, a.movementBefore);
        EXPECT_EQ(e.velocitySeen, a.velocitySeen);
        EXPECT_EQ(e.movementSeen, a.movementSeen);
        EXPECT_EQ(e.positionAfter, a.positionAfter);
        EXPECT_EQ(e.velocityAfter, a.velocityAfter);
        // Both sides come from the actual run: its result must be what its own method returned.
        EXPECT_EQ(a.result, a.ownResult);
        // HasFailure covers the whole current test, so after an earlier failure the loop ends with
        // its first step.
        if (::testing::Test::HasFailure())
        {
            return; // one diverging step is enough to read
        }
    }
}
