#include "HookCases.h"
#include "OverheadTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Google Benchmark over the five ways a physics call can go. Besides the
// usual report it prints each case's overhead over the undetoured call.

namespace
{

void BenchHookCase(benchmark::State& state, HookCase hookCase)
{
    HookCaseRunner runner;
    if (!runner.Prepare(hookCase))
    {
        state.SkipWithError("the stand-in game could not be set up");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(runner.Call());
    }
}

std::string BenchmarkName(HookCase hookCase)
{
    return "PhysicsCall/" + std::string(HookCaseName(hookCase));
}

// Keeps each case's time per call: the median when repetitions are asked
// for, else the one run.
class OverheadReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
            {
                failed = true;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
            {
                perCall[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::vector<CaseTiming> timings;
        for (HookCase hookCase : allHookCases)
        {
            const auto found = perCall.find(BenchmarkName(hookCase));
            if (found != perCall.end())
            {
                timings.push_back({std::string(HookCaseName(hookCase)), found->second});
            }
        }
        PrintOverheadTable(stdout, timings);
    }

    bool failed = false;

  private:
    std::map<std::string, double> perCall;
};

} // namespace

int main(int argc, char** argv)
{
    for (HookCase hookCase : allHookCases)
    {
        benchmark::RegisterBenchmark(BenchmarkName(hookCase).c_str(), BenchHookCase, hookCase)
            ->Unit(benchmark::kNanosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 2;
    }
    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
