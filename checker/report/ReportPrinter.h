#pragma once

#include "checker/report/Report.h"
#include "checker/report/TerminalStyle.h"

#include <ostream>
#include <vector>

// The one printer of a report: its verdict first, then the install's
// findings under the place they are about, each topic once, then the file's
// findings under their line with the values the plug-in ends up with, then
// what the run found; every path on a line of its own, so that no line is
// much longer than the path in it. Why a file could not be read goes to err.
void PrintReport(std::ostream& out, std::ostream& err, const Report& report,
                 const TerminalStyle& style);

// The run's findings alone, as paragraphs and a list of files; printedBefore
// when they follow other lines, from which a blank line sets them apart.
void PrintRunFindings(std::ostream& out, const std::vector<Finding>& findings,
                      bool printedBefore = false);
