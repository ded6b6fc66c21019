#pragma once

#include "standin/Scenario.h"

#include <iosfwd>
#include <span>
#include <string>

// The demo's outputs: a table per phase for people, every step for tests.

void WritePhaseTable(std::ostream& out, std::span<const PhaseSummary> summaries);

// One line per step, floats with nine significant digits so that each reads
// back as exactly the float that was written.
void WriteTraceCsv(std::ostream& out, std::span<const StepTrace> trace);

// Reads what WriteTraceCsv wrote. Empty on success, otherwise the line that
// could not be read and why.
std::string ReadTraceCsv(std::istream& in, std::vector<StepTrace>& trace);

#include "svgplot/SvgPlot.h"

// Altitude against horizontal distance, one line per phase, each starting
// where the one before ended.
Plot DemoPlot(std::span<const ScenarioPhase> phases, std::span<const StepTrace> trace,
              const ScenarioStart& start = {});
