/*
 * Tests the simulated flight and the SVG picture drawn from it. The flight tests run
 * SimulateFlight on chosen settings and check its points, the indexes where phases start and the
 * way it ends. The picture tests pass such a flight, the flight of the defaults and the break
 * lines from the verdict to GlidePictureSvg, then search the text it returns. Label positions are
 * read back out of that text to prove that no two labels overlap.
 */
#include "checker/glide/GlideFlight.h"
#include "checker/glide/GlidePicture.h"
#include "checker/glide/GlideVerdict.h"
#include "checker/tests/DefaultsText.h"
#include "svgplot/LabelPlacement.h"
#include "svgplot/SvgPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace
{

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// Fills the settings by position, so the parameters must keep the order of the members in
// GlideSettings. All four are floats, and a swapped pair would still compile.
GlideSettings With(float forward, float falling, float liftUp, float liftDown)
{
    return GlideSettings{forward, falling, liftUp, liftDown};
}

// The flight follows the plug-in's glide step: no multiplier while falling,
// Forward_Speed times the step's movement in every glide phase, and the
// descent slowed, so the glide lands further out than a plain fall would.
TEST(GlideFlight, MovesAsTheGlideStepSays)
{
    const Flight flight = SimulateFlight(GlideSettings{});
    ASSERT_EQ(flight.end, FlightEnd::Landed);
    // The entries of phaseStarts are indexes into points. Entry 1 is the glide, which begins once
    // the falling phase has used up its steps.
    const std::size_t glideStart = flight.phaseStarts[1];
    ASSERT_EQ(glideStart, flightPhases[0].steps);
    // The first step belongs to the falling phase, so it moves by the bare step movement, without
    // Forward_Speed.
    EXPECT_EQ(flight.points[1].distance, flightStepMovement);
    EXPECT_EQ(flight.points[glideStart + 1].distance,
              flight.points[glideStart].distance +
                  GlideSettings{}.Forward_Speed * flightStepMovement);
    // The last point lies exactly on the ground, not somewhere below it where a whole step would
    // have ended.
    EXPECT_EQ(flight.points.back().altitude, 0.0f);

    // Falling_Speed 1 and Forward_Speed 1 leave the glide phase the game's
    // own: it slows nothing.
    const Flight unslowed = SimulateFlight({.Forward_Speed = 1.0f, .Falling_Speed = 1.0f});
    ASSERT_EQ(unslowed.end, FlightEnd::Landed);
    // Fewer points mean fewer steps, and so less time in the air.
    EXPECT_LT(unslowed.points.size(), flight.points.size());
    // The members not named keep their defaults, so only the forward speed differs between the two
    // flights. The 7 has to stay above the default for this comparison to hold.
    EXPECT_GT(SimulateFlight({.Forward_Speed = 7.0f}).points.back().distance,
              flight.points.back().distance);
}

// How each flight ends. "Never lands" is for a body that climbs for good in
// the last phase, not for one that is merely slow or whose numbers broke.
TEST(GlideFlight, EndsAsTheSettingsMakeIt)
{
    struct Case
    {
        const char* name;
        GlideSettings settings;
        FlightEnd end;
    };
    // In the glide the fall is divided by Falling_Speed: 1000 leaves -9 / 1000 = -0.009, hardly a
    // descent, and -2 gives 4.5, a climb. With 1e-40 the result is about -9e40, beyond the largest
    // float of about 3.4e38. LiftDown_Speed is subtracted, so -20 adds 20 to the vertical speed.
    // 3e38 is itself still a finite float, so that flight breaks on the movement worked out with
    // it.
    const Case cases[] = {
        {"defaults", GlideSettings{}, FlightEnd::Landed},
        {"no forward speed: a straight drop", {.Forward_Speed = 0.0f}, FlightEnd::Landed},
        {"lift-up that pulls down",
         {.LiftUp_Speed = -10.0f, .LiftDown_Speed = -1.0f},
         FlightEnd::Landed},
        {"a descent so slow it outlasts the flight",
         {.Falling_Speed = 1000.0f},
         FlightEnd::StillInAir},
        {"a negative fall turns into a climb", {.Falling_Speed = -2.0f}, FlightEnd::NeverLands},
        {"lift-down that lifts", {.LiftDown_Speed = -20.0f}, FlightEnd::NeverLands},
        // Every glide step would be infinite, so the plug-in leaves each as
        // the game had it: a plain fall.
        {"a descent the plug-in refuses", {.Falling_Speed = 1e-40f}, FlightEnd::Landed},
        {"an endless forward movement", {.Forward_Speed = 3e38f}, FlightEnd::Broke},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Flight flight = SimulateFlight(c.settings);
        EXPECT_EQ(flight.end, c.end);
        for (const FlightPoint& point : flight.points)
        {
            // Holds for broken flights too: the step whose numbers fail must not be stored as a
            // point. ASSERT stops at the first bad point instead of reporting each one after it.
            ASSERT_TRUE(std::isfinite(point.distance) && std::isfinite(point.altitude));
            ASSERT_GE(point.altitude, 0.0f);
        }
        const FlightPoint& last = flight.points.back();
        // Where the last phase begins. It is used as an index only for the two endings that reach
        // that phase; for other flights it can be phaseNotReached.
        const std::size_t liftDown = flight.phaseStarts.back();
        switch (c.end)
        {
        case FlightEnd::Landed:
            EXPECT_EQ(last.altitude, 0.0f);
            break;
        case FlightEnd::NeverLands:
            // Measured from the start of the last phase, because height won earlier, in lift-up,
            // does not show that the body climbs for good.
            EXPECT_GT(last.altitude, flight.points[liftDown].altitude);
            break;
        case FlightEnd::StillInAir:
            EXPECT_GT(last.altitude, 0.0f);
            EXPECT_LT(last.altitude, flight.points[liftDown].altitude);
            break;
        case FlightEnd::Broke:
            // A broken flight ends at the step that failed and so stays short of the step limit.
            EXPECT_LT(flight.points.size(), flightMaxSteps);
            break;
        }
    }
}

struct PictureText
{
    std::string text;
    LabelBox box;
};

// The labels on the curves, as the picture places them, with the box each
// takes.
std::vector<PictureText> CurveLabels(const std::string& svg)
{
    auto number = [](const std::string& element, const std::string& name)
    {
        // The space before the name keeps "x" from matching the end of a longer attribute name.
        // The value starts after the space, the name, the '=' and the quote: for "x" that is 1 + 3
        // = 4 characters on.
        const std::size_t start = element.find(" " + name + "=\"") + name.size() + 3;
        return std::stod(element.substr(start, element.find('"', start) - start));
    };
    std::vector<PictureText> labels;
    // Takes each text element after the first paint-order="stroke", so the picture has to write
    // its other words before that mark. Without the mark the list comes back empty, and the count
    // of labels in the test fails.
    for (std::size_t at = svg.find("<text ", svg.find("paint-order=\"stroke\""));
         at != std::string::npos; at = svg.find("<text ", at + 1))
    {
        const std::size_t textStart = svg.find('>', at) + 1;
        const std::string element = svg.substr(at, textStart - at);
        const std::string text = svg.substr(textStart, svg.find("</text>", textStart) - textStart);
        labels.push_back({text, TextBox(text, 12, number(element, "x"), number(element, "y"))});
    }
    return labels;
}

// For each kind of settings: which curves and words the picture holds, and
// that no label on it is drawn over another.
TEST(GlidePicture, ShowsTheSettingsWithLabelsApartAndBrokenSettingsAsBroken)
{
    struct Case
    {
        const char* name;
        GlideSettings settings;
        // Not the same as how the flight ends: without forward speed it lands and yet counts as
        // broken, while the slow descent never reaches the ground in time and is still a glide.
        bool breaks;
        // One curve when the settings are the defaults, otherwise one for the settings and one for
        // the defaults.
        std::size_t curves;
        // Searched for in the raw SVG. A '>' in front or a '<' behind ties the words to the start
        // or end of their element, so "LiftDown_Speed 2<" does not match a speed of 20.
        std::vector<std::string> words;
    };
    // clang-format off
    const Case cases[] = {
        {"defaults", GlideSettings{}, false, 1,
         {"your settings are the defaults: " + DefaultsInOneLine() + "<"}},
        {"custom", With(7.0f, 3.0f, 12.0f, 2.0f), false, 2,
         {"your settings: Forward_Speed 7, Falling_Speed 3, LiftUp_Speed 12, LiftDown_Speed 2<",
          "defaults: " + DefaultsInOneLine() + "<"}},
        {"negative lifts", {.LiftUp_Speed = -10.0f, .LiftDown_Speed = -1.0f}, false, 2,
         {"LiftUp_Speed -10, LiftDown_Speed -1<"}},
        {"a climb for ever", {.Falling_Speed = -2.0f}, true, 2,
         {">in the glide a fall of -9 becomes 4.5" + DefaultsGive(DefaultGlideFall()) +
          ": the fall turns into a climb<",
          "Falling_Speed -2, LiftUp_Speed " + DefaultText(&GlideSettings::LiftUp_Speed) +
          ", LiftDown_Speed " + DefaultText(&GlideSettings::LiftDown_Speed) + "<",
          ">(never lands: it keeps climbing)<"}},
        {"a descent the plug-in refuses", {.Falling_Speed = 1e-40f}, true, 2,
         {">in the glide the step would be too large for the game to hold<",
          ">" + std::string(leftAsItWasConsequence) + "<"}},
        {"an endless forward movement", {.Forward_Speed = 3e38f}, true, 2,
         {">(breaks: it moves infinitely fast)<"}},
        {"no forward speed", {.Forward_Speed = 0.0f}, true, 2,
         {">a step forward of 1 becomes 0: no forward glide is left<"}},
        {"a slow descent", {.Falling_Speed = 1000.0f}, false, 2,
         {">(still in the air after 100 seconds)<"}},
    };
    // clang-format on
    const Flight defaults = SimulateFlight(GlideSettings{});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Flight flight = SimulateFlight(c.settings);
        const std::string breakage = GlideBreakLines(JudgeGlide(c.settings));
        // Empty break lines are how the picture learns that the glide holds, so they have to agree
        // with the case before anything is drawn from them.
        EXPECT_EQ(breakage.empty(), !c.breaks) << breakage;
        const std::string svg = GlidePictureSvg(flight, defaults, breakage, "");
        // The same input must give the same text, byte for byte.
        EXPECT_EQ(svg, GlidePictureSvg(flight, defaults, breakage, ""));
        EXPECT_EQ(Count(svg, "<polyline"), c.curves);
        EXPECT_EQ(Count(svg, "never lands"), flight.end == FlightEnd::NeverLands ? 1u : 0u);
        EXPECT_EQ(Count(svg, ">These settings break the glide:</text>"), c.breaks ? 1u : 0u);
        for (const std::string& words : c.words)
        {
            EXPECT_NE(svg.find(words), std::string::npos) << words << "\n" << svg;
        }

        const std::vector<PictureText> labels = CurveLabels(svg);
        // Each phase the flight entered has a label, and so has each curve. A flight that ends
        // early leaves phaseNotReached in the later entries, and those phases get none.
        const auto phasesReached =
            std::count_if(flight.phaseStarts.begin(), flight.phaseStarts.end(),
                          [](std::size_t start) { return start != phaseNotReached; });
        EXPECT_EQ(labels.size(), static_cast<std::size_t>(phasesReached) + c.curves);
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            // Compares each pair once, and no label with itself.
            for (std::size_t j = 0; j < i; ++j)
            {
                EXPECT_FALSE(Overlap(labels[i].box, labels[j].box))
                    << "'" << labels[i].text << "' is over '" << labels[j].text << "'";
            }
        }
    }
}

// A file whose every line is ignored draws the defaults; the picture says in
// red that this is not what the file meant.
TEST(GlidePicture, CarriesTheFilesFindingsInRed)
{
    const Flight defaults = SimulateFlight(GlideSettings{});
    const std::string quiet = GlidePictureSvg(defaults, defaults, "", "");
    EXPECT_EQ(Count(quiet, "The settings file:"), 0u);
    EXPECT_EQ(Count(quiet, "#b00020"), 0u);

    // The finding goes in with a capital and is expected in the middle of a sentence with a small
    // letter, followed by a semicolon.
    const std::string svg =
        GlidePictureSvg(defaults, defaults, "", "Nothing in this file is applied");
    EXPECT_EQ(Count(svg, "fill=\"#b00020\">The settings file: nothing in this file is applied;"),
              1u)
        << svg;
    // The finding is added to the line about the settings and does not replace it.
    EXPECT_NE(svg.find("your settings are the defaults"), std::string::npos) << svg;
}

} // namespace
