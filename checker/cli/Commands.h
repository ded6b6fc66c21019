#pragma once

#include "checker/cli/Arguments.h"
#include "checker/cli/StartingFolders.h"
#include "checker/report/TerminalStyle.h"

#include <ostream>

// Runs one parsed command line; the result is the exit status. start is
// where a command without a file name looks for the plug-in's file.
int RunCommand(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style);
