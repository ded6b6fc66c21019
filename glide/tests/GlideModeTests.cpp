/*
 * Checks the two decisions taken ahead of a glide step: GlideModeFor turns a mode value into glide
 * and lift flags, and StateCodeOpensGate says whether a state code opens the gate. Each test walks
 * its own table and prints the failing input, and the cases share no state.
 */
#include "glide/GlideMode.h"
#include "glide/GlidePhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

struct BandCase
{
    float modeValue;
    bool glide;
    bool liftUp;
    bool liftDown;
};

// Steps to the adjacent float, so a limit is tested as tightly as the type allows.
float Below(float value)
{
    return std::nextafter(value, -std::numeric_limits<float>::infinity());
}

float Above(float value)
{
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

TEST(GlideMode, BandEdgesAreExclusive)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The band is open at both ends, 349 and 451. Inside it 351 and 449 themselves glide without
    // lift, while 350 lifts down and 450 lifts up.
    const BandCase cases[] = {
        {Below(349.0f), false, false, false}, {349.0f, false, false, false},
        {Above(349.0f), true, false, true},   {350.0f, true, false, true},
        {Below(351.0f), true, false, true},   {351.0f, true, false, false},
        {400.0f, true, false, false},         {449.0f, true, false, false},
        {Above(449.0f), true, true, false},   {450.0f, true, true, false},
        {Below(451.0f), true, true, false},   {451.0f, false, false, false},
        {Above(451.0f), false, false, false}, {500.0f, false, false, false},
        {0.0f, false, false, false},          {-400.0f, false, false, false},
        {nan, false, false, false},           {-nan, false, false, false},
        {inf, false, false, false},           {-inf, false, false, false},
    };
    for (const BandCase& c : cases)
    {
        const GlideMode mode = GlideModeFor(c.modeValue);
        EXPECT_EQ(mode.glide, c.glide) << c.modeValue;
        EXPECT_EQ(mode.liftUp, c.liftUp) << c.modeValue;
        EXPECT_EQ(mode.liftDown, c.liftDown) << c.modeValue;
    }
}

TEST(GlideGate, OnlyTheWholeCodeTwoCloses)
{
    // 258 and 0x7FFFFF02 both have 2 as their lowest byte, so a comparison of that byte alone
    // would fail here.
    const struct
    {
        std::int32_t code;
        bool opens;
    } cases[] = {{2, false},  {0, true},  {1, true},          {3, true},
                 {258, true}, {-2, true}, {0x7FFFFF02, true}, {-1, true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(StateCodeOpensGate(c.code), c.opens) << c.code;
    }
}

} // namespace
