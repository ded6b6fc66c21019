#pragma once

#include "settings/SettingsLine.h"
#include "tools/vantrel-cfg/Finding.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The detectors for one line as the plug-in read it: why it does not apply
// as written, and which line would do what was probably meant.

// A finding about a scanned line, filled with what the scan read.
Finding FindingFor(std::size_t lineNumber, FindingKind kind, Severity severity,
                   const ScannedLine& scanned);

// Appends what there is to say about one line (without its line feed, as
// the reader handed it over) to findings.
void FindLineProblems(std::size_t lineNumber, std::string_view line, const ScannedLine& scanned,
                      std::vector<Finding>& findings);
