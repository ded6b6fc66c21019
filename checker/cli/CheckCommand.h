#pragma once

#include "checker/cli/Arguments.h"
#include "checker/cli/StartingFolders.h"
#include "checker/report/Report.h"

// The check: the install around the file first, where there is one, then
// the file, gathered into one report.
Report CheckReportFor(const Arguments& arguments, const StartingFolders& start);
