#pragma once

#include "settings/SettingsLine.h"
#include "tools/vantrel-cfg/Finding.h"

#include <cstddef>
#include <string_view>
#include <vector>

// Detectors for lines laid out otherwise than one key, white space and one
// number. text is what the plug-in scanned (up to any NUL byte); each
// appends what it finds to findings.

// A line that begins with # or ;. True when it does, and the line needs no
// other finding.
bool CheckDisabledSetting(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                          std::vector<Finding>& findings);

// Keys and numbers after the first on a line.
void CheckLaterSettings(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                        std::vector<Finding>& findings);

// A non-breaking space where white space belongs. True when replacing it
// makes the line a setting.
bool CheckNonBreakingSpace(std::size_t lineNumber, std::string_view text,
                           const ScannedLine& scanned, std::vector<Finding>& findings);
