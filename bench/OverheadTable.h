#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The time per call of one case over the rounds of a run: one sample per
// round, each case timed once in every round.
struct CaseSamples
{
    std::string name;
    std::vector<double> nanosecondsPerCall;
};

// Prints each case's median and minimum time per call over its rounds, then
// its median's excess over and ratio to the first case's, the undetoured
// call measured in the same rounds. Cases without samples are left out.
void PrintOverheadTable(std::FILE* out, const std::vector<CaseSamples>& cases);
