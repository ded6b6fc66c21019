/*
 * Turns a run's results into three forms: a fixed-width text table, a CSV trace and a plot. The
 * CSV writer and reader share one header and one column order, so a trace that is written can be
 * loaded back into the same step records. The plot is built from such records together with the
 * list of phases, and relies on the steps being in phase order.
 */
#include "standin/DemoReport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

namespace
{
// Written as the first line and compared whole on reading. A column added or moved here has to
// change in the same place in the row writer, the field count and the reader's assignments.
constexpr const char* traceHeader =
    "phase,step,mode,vx_before,vy_before,vz_before,mx_before,my_before,vx_seen,vy_seen,vz_seen,"
    "mx_seen,my_seen,x_after,y_after,z_after,vx_after,vy_after,vz_after,result,own_result";

// The buffer holds 255 characters and the terminator; snprintf cuts anything longer.
std::string Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}
} // namespace

void WritePhaseTable(std::ostream& out, std::span<const PhaseSummary> summaries)
{
    out << Format("%-22s %6s %14s %20s %21s\n", "phase", "steps", "altitude lost",
                  "horizontal distance", "final vertical speed");
    for (const PhaseSummary& summary : summaries)
    {
        // The widths repeat those of the heading, which keeps the columns aligned.
        out << Format("%-22s %6d %14.3f %20.3f %21.3f\n", summary.name.c_str(), summary.steps,
                      static_cast<double>(summary.altitudeLost),
                      static_cast<double>(summary.horizontalDistance),
                      static_cast<double>(summary.finalVerticalSpeed));
    }
}

void WriteTraceCsv(std::ostream& out, std::span<const StepTrace> trace)
{
    out << traceHeader << '\n';
    for (const StepTrace& s : trace)
    {
        auto f = [](float value) { return Format("%.9g", static_cast<double>(value)); };
        out << s.phase << ',' << s.step << ',' << f(s.modeValue) << ',' << f(s.velocityBefore.x)
            << ',' << f(s.velocityBefore.y) << ',' << f(s.velocityBefore.z) << ','
            << f(s.movementBefore.x) << ',' << f(s.movementBefore.y) << ',' << f(s.velocitySeen.x)
            << ',' << f(s.velocitySeen.y) << ',' << f(s.velocitySeen.z) << ','
            << f(s.movementSeen.x) << ',' << f(s.movementSeen.y) << ',' << f(s.positionAfter.x)
            << ',' << f(s.positionAfter.y) << ',' << f(s.positionAfter.z) << ','
            << f(s.velocityAfter.x) << ',' << f(s.velocityAfter.y) << ',' << f(s.velocityAfter.z)
            << ',' << s.result << ',' << s.ownResult << '\n';
    }
}

// Steps are appended to what trace already holds, and those read before a bad line stay in it when
// an error is returned.
std::string ReadTraceCsv(std::istream& in, std::vector<StepTrace>& trace)
{
    std::string line;
    if (!std::getline(in, line) || line != traceHeader)
    {
        return "line 1: not a stand-in trace (header missing)";
    }
    for (int lineNumber = 2; std::getline(in, line); ++lineNumber)
    {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
        {
            fields.push_back(cell);
        }
        // This check also keeps the index below within fields, since the assignments consume
        // exactly 21 cells.
        if (fields.size() != 21)
        {
            return "line " + std::to_string(lineNumber) + ": expected 21 fields, found " +
                   std::to_string(fields.size());
        }
        bool good = true;
        std::size_t index = 0;
        // Takes the next cell on each call, so the order of calls decides which column a member
        // gets.
        auto number = [&](auto parse)
        {
            char* end = nullptr;
            const std::string& text = fields[index++];
            auto value = parse(text.c_str(), &end);
            // An empty cell needs its own test because parsing stops at its terminator at once, as
            // it does after a full number. For "1.5x" the end pointer rests on the x and the line
            // is refused.
            good = good && !text.empty() && *end == '\0';
            return value;
        };
        auto f = [&] { return number([](const char* t, char** e) { return std::strtof(t, e); }); };
        auto i = [&]
        { return number([](const char* t, char** e) { return std::strtoul(t, e, 10); }); };
        StepTrace s{};
        s.phase = static_cast<int>(i());
        s.step = static_cast<int>(i());
        s.modeValue = f();
        // Braced initialisers are evaluated left to right, so x, y and z take their cells in
        // column order; function arguments would not guarantee that.
        s.velocityBefore = {f(), f(), f()};
        s.movementBefore = {f(), f()};
        s.velocitySeen = {f(), f(), f()};
        s.movementSeen = {f(), f()};
        s.positionAfter = {f(), f(), f()};
        s.velocityAfter = {f(), f(), f()};
        s.result = static_cast<std::uint32_t>(i());
        s.ownResult = static_cast<std::uint32_t>(i());
        if (!good)
        {
            return "line " + std::to_string(lineNumber) + ": a field is not a number";
        }
        trace.push_back(s);
    }
    return {};
}

Plot DemoPlot(std::span<const ScenarioPhase> phases, std::span<const StepTrace> trace,
              const ScenarioStart& start)
{
    static constexpr const char* colours[] = {"#7f7f7f", "#1f77b4", "#2ca02c",
                                              "#d62728", "#ff7f0e", "#9467bd"};
    Plot plot;
    plot.title = "Vantrel stand-in: a fall turned into a glide";
    plot.xLabel = "horizontal distance (game units)";
    plot.yLabel = "altitude (game units)";
    double distance = 0;
    GameVector3 position = start.position;
    // Shared by all phases: each one resumes at the step where the previous one stopped.
    std::size_t next = 0;
    for (std::size_t phase = 0; phase < phases.size(); ++phase)
    {
        // The first point repeats the end of the previous phase, or the start position for phase
        // 0, so the lines join and a phase without steps still has one point. Colours repeat after
        // six: phase 6 gets the first again.
        PlotSeries series{phases[phase].name,
                          colours[phase % std::size(colours)],
                          false,
                          {{distance, position.z}},
                          ""};
        for (; next < trace.size() && trace[next].phase == static_cast<int>(phase); ++next)
        {
            const GameVector3& after = trace[next].positionAfter;
            // Adds up the path length, not the distance from the start: moving 3 by 4 units and
            // back again gives 10.
            distance += std::hypot(static_cast<double>(after.x - position.x),
                                   static_cast<double>(after.y - position.y));
            position = after;
            series.points.push_back({distance, position.z});
        }
        plot.series.push_back(std::move(series));
    }
    return plot;
}
