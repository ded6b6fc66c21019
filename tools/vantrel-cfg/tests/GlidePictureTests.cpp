/*
 * Tests the simulated glide and the SVG drawn from it. GlideFlight turns settings into a Flight
 * holding the points, the phase starts and whether it landed; GlidePictureSvg draws two flights,
 * the chosen settings first and the defaults second. Default GlideSettings are the baseline that
 * changed settings are compared with.
 */
#include "tools/vantrel-cfg/GlideFlight.h"
#include "tools/vantrel-cfg/GlidePicture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace
{

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// The flight follows the plug-in's glide step: no multiplier while falling,
// Forward_Speed times the step's movement in every glide phase, and the
// descent slowed, so the glide lands further out than a plain fall would.
TEST(GlideFlight, MovesAsTheGlideStepSays)
{
    const Flight flight = GlideFlight(GlideSettings{});
    ASSERT_TRUE(flight.landed);
    const std::size_t glideStart = flight.phaseStarts[1];
    // Each step adds one point after the starting point, so the second phase starts at the index
    // equal to the first phase's step count.
    ASSERT_EQ(glideStart, flightPhases[0].steps);
    EXPECT_EQ(flight.points[1].distance, flightStepMovement);
    // The comparison is exact, so the simulation must round as this expression does; 5.1f is the
    // default Forward_Speed.
    EXPECT_EQ(flight.points[glideStart + 1].distance,
              flight.points[glideStart].distance + 5.1f * flightStepMovement);
    EXPECT_EQ(flight.points.back().altitude, 0.0f);

    // Falling_Speed 1 and Forward_Speed 1 leave the glide phase the game's
    // own: it slows nothing.
    GlideSettings plain;
    plain.Forward_Speed = 1.0f;
    plain.Falling_Speed = 1.0f;
    const Flight unslowed = GlideFlight(plain);
    ASSERT_TRUE(unslowed.landed);
    // Fewer points mean fewer steps in the air, hence a quicker descent than with the default
    // Falling_Speed of 1.5.
    EXPECT_LT(unslowed.points.size(), flight.points.size());

    GlideSettings faster;
    faster.Forward_Speed = 7.0f;
    EXPECT_GT(GlideFlight(faster).points.back().distance, flight.points.back().distance);
}

TEST(GlideFlight, BrokenValuesEndTheFlightWithoutLanding)
{
    GlideSettings broken;
    // Tiny but not zero: dividing an ordinary fall by it overflows a float.
    broken.Falling_Speed = 1e-40f;
    const Flight flight = GlideFlight(broken);
    EXPECT_FALSE(flight.landed);
    for (const FlightPoint& point : flight.points)
    {
        // This also fails for NaN and minus infinity, so no broken altitude may be stored as a
        // point.
        EXPECT_GT(point.altitude, 0.0f);
    }
}

TEST(GlidePicture, HoldsBothCurvesLabelledWithTheirSettingsAndIsTheSameEveryTime)
{
    GlideSettings settings;
    settings.Forward_Speed = 7.0f;
    settings.LiftUp_Speed = 12.5f;
    const std::string svg = GlidePictureSvg(GlideFlight(settings), GlideFlight(GlideSettings{}));
    // Whole strings are compared, so nothing that varies between calls, such as a time, may enter
    // the picture.
    EXPECT_EQ(svg, GlidePictureSvg(GlideFlight(settings), GlideFlight(GlideSettings{})));

    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 200);
    EXPECT_EQ(Count(svg, "<polyline"), 2u);
    // The surrounding markup limits the match to the bare label, leaving out the longer "your
    // settings: Forward_Speed 7" text.
    EXPECT_EQ(Count(svg, ">your settings</text>"), 1u);
    EXPECT_EQ(Count(svg, ">defaults</text>"), 1u);
    EXPECT_NE(svg.find("your settings: Forward_Speed 7, Falling_Speed 1.5, LiftUp_Speed 12.5, "
                       "LiftDown_Speed 1"),
              std::string::npos);
    EXPECT_NE(svg.find("defaults: Forward_Speed 5.1, Falling_Speed 1.5, LiftUp_Speed 10, "
                       "LiftDown_Speed 1"),
              std::string::npos);
    for (const FlightPhase& phase : flightPhases)
    {
        EXPECT_NE(svg.find(std::string(">") + phase.name + "</text>"), std::string::npos)
            << phase.name;
    }
}

} // namespace
