#include "GameProbe.h"

#include "glide/GameMemory.h"
#include "standin/GameImage.h"
#include "standin/GameMethods.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace
{
template <class T> void FillReserved(T& object)
{
    std::memset(object.reserved, 0x5A, sizeof object.reserved);
}

std::string Text(float value)
{
    char text[32];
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

    SetModeValue(modeValue);
    const std::uint32_t runsBefore = gameMethodLog.physicsCalls;
    const std::uint32_t returned = CallPhysicsMethod(&mover, &step);
    const PhysicsMethodCall& own = gameMethodLog.lastPhysics;
    EXPECT_EQ(own.mover, &mover);
    EXPECT_EQ(own.step, &step);
    return PhysicsOutcome{own.velocity, own.movement, returned, own.result,
                          gameMethodLog.physicsCalls - runsBefore};
}

void SetModeValue(float modeValue)
{
    GameImage::ObjectAt<float>(GameMemory::modeValueAddress) = modeValue;
}

std::uint32_t SendStateCode(std::int32_t stateCode)
{
    static GameStateOwner owner{};
    GameStateRecord record{};
    FillReserved(record);
    record.stateCode = stateCode;
    return CallStateMethod(&owner, &record);
}

bool operator==(const GameVector3& a, const GameVector3& b)
{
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
        EXPECT_EQ(a.result, a.ownResult);
        if (::testing::Test::HasFailure())
        {
            return; // one diverging step is enough to read
        }
    }
}
