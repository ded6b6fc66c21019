#pragma once

#include "settings/SettingsLine.h"
#include "tools/vantrel-cfg/Finding.h"

#include <cstddef>
#include <string_view>
#include <vector>

// An applied number that the plug-in reads differently from what the player
// wrote: "5,1" is 5, "1,000" is 1 and "0x10" is 0. text is what was scanned.
void CheckAppliedNumber(std::size_t lineNumber, std::string_view text, const ScannedLine& scanned,
                        std::vector<Finding>& findings);
