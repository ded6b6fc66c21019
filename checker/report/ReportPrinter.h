#pragma once

#include "checker/report/TerminalStyle.h"
#include "checker/settingsfile/SettingsFileCheck.h"

#include <ostream>
#include <string>

// The whole report: every finding under its line, then the values the
// plug-in ends up with and a one-line verdict.
void PrintCheckReport(std::ostream& out, const CheckReport& report, const std::string& path,
                      const TerminalStyle& style);

// The report without its verdict, for a run whose first line says more.
void PrintCheckedFile(std::ostream& out, const CheckReport& report, const std::string& path,
                      const TerminalStyle& style);

// The file's verdict in one line: "OK: ..." or what is wrong, in short.
std::string CheckVerdict(const CheckReport& report);

// What the file holds that is not applied as written, or breaks the glide,
// in a few words ("2 lines ignored, 1 line changed"); empty when nothing.
std::string FindingsSummary(const CheckReport& report);

// The four values the plug-in will use and where each comes from.
void PrintEffectiveValues(std::ostream& out, const CheckReport& report);
