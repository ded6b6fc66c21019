#pragma once

#include "tools/vantrel-cfg/Finding.h"

#include <string>
#include <vector>

// The words vantrel-cfg check uses: what each finding means to a player and
// what to do about it.

struct Explanation
{
    std::string label;              // "ignored", "changed", "overridden" or "note"
    std::string reason;             // why, in one sentence
    std::vector<std::string> lines; // lines the reason lists (hidden lines), shown as written
    std::string fix;                // what to do, when there is advice beyond the suggestion
};

Explanation Explain(const Finding& finding);
