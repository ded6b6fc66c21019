#pragma once

#include "checker/install/InstallCheck.h"
#include "checker/report/TerminalStyle.h"

#include <ostream>

// The install check's rows under the place they are about, each topic once,
// as a file's findings stand under their line; every path on a line of its
// own, so that no line of the report is much longer than the path in it.
void PrintInstall(std::ostream& out, const InstallPlace& place, const std::vector<InstallRow>& rows,
                  const TerminalStyle& style);
