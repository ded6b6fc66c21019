/*
 * Reduces the timings of each case to a median and a minimum and sets the median against that of
 * the first case, so the order of the cases matters.
 */
#include "OverheadTable.h"

#include <algorithm>

namespace
{

// Takes a copy, so sorting leaves the caller's samples in round order. The values must not be
// empty. {10, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

void PrintOverheadTable(std::FILE* out, const std::vector<CaseSamples>& cases)
{
    // Without samples for the first case there is nothing to compare with, so not even the heading
    // is printed.
    if (cases.empty() || cases.front().nanosecondsPerCall.empty())
    {
        return;
    }
    const double direct = Median(cases.front().nanosecondsPerCall);
    std::fprintf(out, "\n%zu rounds, every case once in each\n",
                 cases.front().nanosecondsPerCall.size());
    std::fprintf(out, "%-14s %12s %12s %12s %12s\n", "case", "median ns", "min ns", "extra ns",
                 "ratio");
    for (const CaseSamples& samples : cases)
    {
        if (samples.nanosecondsPerCall.empty())
        {
            continue;
        }
        const double median = Median(samples.nanosecondsPerCall);
        const double minimum =
            *std::min_element(samples.nanosecondsPerCall.begin(), samples.nanosecondsPerCall.end());
        std::fprintf(out, "%-14s %12.2f %12.2f %12.2f %12.2f\n", samples.name.c_str(), median,
                     minimum, median - direct, direct > 0.0 ? median / direct : 0.0);
    }
}
