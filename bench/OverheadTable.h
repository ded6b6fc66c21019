#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct CaseTiming
{
    std::string name;
    double nanosecondsPerCall = 0.0;
};

// Prints each case's time per call and its ratio to the first case, the
// undetoured call, measured in the same run.
void PrintOverheadTable(std::FILE* out, const std::vector<CaseTiming>& timings);
