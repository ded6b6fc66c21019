#pragma once

#include "checker/cli/Arguments.h"
#include "checker/install/SettingsSearch.h"
#include "checker/report/TerminalStyle.h"

#include <ostream>

// The exit status when the tool could not do what it was asked: a file that
// cannot be read, a picture it will not write, arguments it does not take.
// (0 and 1 are the check's verdict.)
inline constexpr int exitCannotRun = 2;

// Runs one parsed command line; the result is the exit status. start is
// where a command without a file name looks for the plug-in's file.
int RunCommand(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style);
