#pragma once

#include "tools/vantrel-cfg/Arguments.h"
#include "tools/vantrel-cfg/TerminalStyle.h"

#include <ostream>

// Runs one parsed command line; the result is the exit status.
int RunCommand(const Arguments& arguments, std::ostream& out, std::ostream& err,
               const TerminalStyle& style);
