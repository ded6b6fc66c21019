#pragma once

#include "tools/vantrel-cfg/LineFindings.h"

#include <vector>

// Detector rows for an applied line whose number the plug-in reads otherwise
// than written: each speaks only of an applied line, and when it speaks it
// settles the line.

bool DetectComma(const LineContext& context, std::vector<Finding>& findings);
bool DetectHexadecimal(const LineContext& context, std::vector<Finding>& findings);
bool DetectCutShort(const LineContext& context, std::vector<Finding>& findings);
bool DetectGluedToNumber(const LineContext& context, std::vector<Finding>& findings);
bool DetectTooSmall(const LineContext& context, std::vector<Finding>& findings);
