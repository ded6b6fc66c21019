#pragma once

#include "checker/cli/Arguments.h"
#include "checker/cli/StartingFolders.h"
#include "checker/report/TerminalStyle.h"

#include <ostream>

// The preview: a glide step by step with the settings the plug-in will use,
// and the picture of a whole glide when asked for; the result is the exit
// status.
int RunPreview(const Arguments& arguments, const StartingFolders& start, std::ostream& out,
               std::ostream& err, const TerminalStyle& style);
