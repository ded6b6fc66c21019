#include "hotpath/HookCases.h"
#include "testing/BenchmarkHarness.h"

#include <cstdio>
#include <vector>

// The ways a physics call can go, timed in rounds by the project's harness;
// the table gives each case's median and minimum time per call over the
// rounds, then its median's excess over and ratio to the undetoured call's,
// measured in the same rounds.
//
//   hook_benchmark [--rounds=N] [--calls=N] [--filter=TEXT] [--smoke]

namespace
{

constexpr int defaultRounds = 9;

void PrintOverheadTable(const std::vector<BenchmarkTimes>& times)
{
    if (times.empty() || times.front().nanosecondsPerCall.empty())
    {
        return;
    }
    const double direct = Median(times.front().nanosecondsPerCall);
    std::printf("%zu rounds, every case once in each\n", times.front().nanosecondsPerCall.size());
    std::printf("%-14s %12s %12s %12s %12s %12s\n", "case", "calls", "median ns", "min ns",
                "extra ns", "ratio");
    for (const BenchmarkTimes& caseTimes : times)
    {
        const double median = Median(caseTimes.nanosecondsPerCall);
        std::printf("%-14s %12llu %12.2f %12.2f %12.2f %12.2f\n", caseTimes.name.c_str(),
                    static_cast<unsigned long long>(caseTimes.callsPerBatch), median,
                    Minimum(caseTimes.nanosecondsPerCall), median - direct,
                    direct > 0.0 ? median / direct : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const BenchmarkOptions options =
        ReadBenchmarkOptions("hook_benchmark", defaultRounds, argc, argv);

    // Each runner sets the shared mode value and gate for its case before
    // each of its batches.
    std::vector<HookCaseRunner> runners(allHookCases.size());
    std::vector<BenchmarkCase> cases;
    for (std::size_t i = 0; i < allHookCases.size(); ++i)
    {
        const HookCase hookCase = allHookCases[i];
        HookCaseRunner& runner = runners[i];
        if (!runner.Prepare(hookCase))
        {
            return 1;
        }
        cases.push_back({std::string(HookCaseName(hookCase)),
                         [&runner, hookCase] { runner.Prepare(hookCase); },
                         [&runner](std::uint64_t n) { return runner.CallRepeatedly(n); }});
    }
    PrintOverheadTable(RunBenchmarkRounds(cases, options));
    return 0;
}
