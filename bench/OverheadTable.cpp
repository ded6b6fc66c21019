#include "OverheadTable.h"

void PrintOverheadTable(std::FILE* out, const std::vector<CaseTiming>& timings)
{
    if (timings.empty())
    {
        return;
    }
    const double direct = timings.front().nanosecondsPerCall;
    std::fprintf(out, "\n%-14s %12s %12s %12s\n", "case", "ns/call", "extra ns", "ratio");
    for (const CaseTiming& timing : timings)
    {
        std::fprintf(out, "%-14s %12.2f %12.2f %12.2f\n", timing.name.c_str(),
                     timing.nanosecondsPerCall, timing.nanosecondsPerCall - direct,
                     direct > 0.0 ? timing.nanosecondsPerCall / direct : 0.0);
    }
}
