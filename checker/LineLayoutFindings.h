#pragma once

#include "checker/LineFindings.h"

#include <vector>

// Detector rows for lines laid out otherwise than one key, white space and
// one number: other formats' comments, several settings on a line, spaces
// that are no spaces, line breaks and zero bytes the plug-in does not see.

bool DetectDisabledSetting(const LineContext& context, std::vector<Finding>& findings);
bool DetectNonBreakingSpace(const LineContext& context, std::vector<Finding>& findings);
bool DetectLaterSettings(const LineContext& context, std::vector<Finding>& findings);
bool DetectSettingInRemark(const LineContext& context, std::vector<Finding>& findings);
bool DetectBareCarriageReturn(const LineContext& context, std::vector<Finding>& findings);
bool DetectCutAtNul(const LineContext& context, std::vector<Finding>& findings);
