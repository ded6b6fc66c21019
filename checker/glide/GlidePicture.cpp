/*
 * Turns two simulated flights into one labelled plot and returns it as SVG text; writing it to a
 * file is left to the caller. GlidePictureSvg gathers title, warnings, curves and phase marks in a
 * Plot, and SvgPlotText draws it at the end. Curve copies a flight's points and adds to its name
 * how the flight ended, if it did not land.
 */
#include "checker/glide/GlidePicture.h"

#include "checker/glide/Preview.h"
#include "checker/text/NumberText.h"
#include "checker/text/TextHelpers.h"
#include "gameworld/GameWorld.h"
#include "svgplot/SvgPlot.h"

#include <cmath>

namespace
{

constexpr const char* playerColour = "#1f6fd1";
constexpr const char* defaultsColour = "#8a8a8a";

// Each ending but a landing starts with a line break, which puts it on a line of its own below the
// settings in the curve's name.
std::string EndText(FlightEnd end)
{
    switch (end)
    {
    case FlightEnd::Landed:
        return "";
    case FlightEnd::StillInAir:
        // Steps times seconds per step, rounded because the float product may fall just short:
        // with steps of 1/60 second, 6000 steps read as 100 seconds.
        return "\n(still in the air after " +
               std::to_string(std::lround(static_cast<float>(flightMaxSteps) * gameStepSeconds)) +
               " seconds)";
    case FlightEnd::NeverLands:
        return "\n(never lands: it keeps climbing)";
    case FlightEnd::Broke:
        return "\n(breaks: it moves infinitely fast)";
    }
    return "";
}

PlotSeries Curve(const Flight& flight, std::string name, const char* colour, bool dashed,
                 std::string endLabel)
{
    PlotSeries series{
        std::move(name) + EndText(flight.end), colour, dashed, {}, std::move(endLabel)};
    for (const FlightPoint& point : flight.points)
    {
        series.points.push_back({point.distance, point.altitude});
    }
    return series;
}

} // namespace

std::string GlidePictureSvg(const Flight& player, const Flight& defaults,
                            const std::string& breakage, const std::string& findings)
{
    Plot plot;
    plot.title = "A glide from " + NumberText(flightStartAltitude) +
                 " game units up: a fall, then glide, lift-up and lift-down";
    if (!breakage.empty())
    {
        plot.warnings.push_back("These settings break the glide:\n" + breakage);
    }
    if (!findings.empty())
    {
        // The summary begins a sentence of the report; here it follows one.
        std::string summary = findings;
        // Safe to index because findings is not empty here; "Two lines" becomes "two lines" after
        // the colon.
        summary[0] = LowerAscii(summary[0]);
        plot.warnings.push_back("The settings file: " + summary +
                                "; vantrel-cfg check says which and why.");
    }
    plot.xLabel = "horizontal distance (game units)";
    plot.yLabel = "altitude (game units)";
    plot.yFromZero = true;
    // Each value's shortest text reads back as exactly that value, so the same
    // text is the very same values: -0 is not 0.
    const std::string yours = SettingsText(player.settings);
    const std::string theDefaults = SettingsText(defaults.settings);
    // Compares the texts, not the floats, because 0 == -0 holds for floats and would hide that
    // difference.
    const bool same = yours == theDefaults;
    if (!same)
    {
        plot.series.push_back(
            Curve(defaults, "defaults: " + theDefaults, defaultsColour, true, "defaults"));
    }
    plot.series.push_back(
        Curve(player, (same ? "your settings are the defaults: " : "your settings: ") + yours,
              playerColour, false, "your settings"));
    // The phases last 45, 240 and 120 steps before the final one, so they start at points 0, 45,
    // 285 and 405. A body that lands at step 300 never reaches the last, which then gets no mark.
    for (std::size_t phase = 0; phase < flightPhases.size(); ++phase)
    {
        const std::size_t start = player.phaseStarts[phase];
        // phaseNotReached is the largest size_t and must not be used as an index; the second test
        // keeps other flights within their points too.
        if (start != phaseNotReached && start < player.points.size())
        {
            const FlightPoint& point = player.points[start];
            plot.marks.push_back(
                {{point.distance, point.altitude}, flightPhases[phase].name, playerColour});
        }
    }
    return SvgPlotText(plot);
}
