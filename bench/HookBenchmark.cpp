#include "bench/HookCases.h"
#include "bench/OverheadTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Google Benchmark over the ways a physics call can go, run in rounds: each
// round runs every case once, in turn, so that a slow phase of a shared
// machine falls on all cases of that round alike rather than on the
// repetitions of one case. Google Benchmark runs benchmarks in the order they
// are registered, so each round's cases are registered as benchmarks of their
// own. Besides the usual report it prints each case's median over the rounds
// and its overhead over the undetoured call.
//
//   hook_benchmark [--rounds=N] [Google Benchmark options]
//
// (--benchmark_repetitions would repeat each case within its round; use
// --rounds instead.)

namespace
{

constexpr int defaultRounds = 9;

void BenchHookCase(benchmark::State& state, HookCase hookCase)
{
    HookCaseRunner runner;
    if (!runner.Prepare(hookCase))
    {
        state.SkipWithError("the benchmark game could not be set up");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(runner.Call());
    }
}

// Collects every run's time per call under its case.
class OverheadReporter : public benchmark::ConsoleReporter
{
  public:
    explicit OverheadReporter(std::map<std::string, std::size_t> caseOfBenchmark)
        : caseOfBenchmark(std::move(caseOfBenchmark))
    {
        for (HookCase hookCase : allHookCases)
        {
            samples.push_back({std::string(HookCaseName(hookCase)), {}});
        }
    }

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
            const auto found = caseOfBenchmark.find(run.run_name.function_name);
            if (run.run_type == Run::RT_Iteration && found != caseOfBenchmark.end())
            {
                samples[found->second].nanosecondsPerCall.push_back(run.GetAdjustedRealTime());
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintOverheadTable(stdout, samples);
    }

    bool failed = false;

  private:
    std::map<std::string, std::size_t> caseOfBenchmark;
    std::vector<CaseSamples> samples;
};

// Takes --rounds=N out of the arguments; false on a bad value.
bool TakeRounds(int& argc, char** argv, int& rounds)
{
    constexpr const char* prefix = "--rounds=";
    const std::size_t length = std::strlen(prefix);
    int kept = 1;
    bool good = true;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], prefix, length) != 0)
        {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        const long value = std::strtol(argv[i] + length, &end, 10);
        if (end == argv[i] + length || *end != '\0' || value < 1 || value > 1000)
        {
            std::fprintf(stderr, "hook_benchmark: --rounds needs a whole number from 1 to 1000\n");
            good = false;
        }
        rounds = static_cast<int>(value);
    }
    argc = kept;
    return good;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = defaultRounds;
    if (!TakeRounds(argc, argv, rounds))
    {
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 2;
    }

    std::map<std::string, std::size_t> caseOfBenchmark;
    for (int round = 0; round < rounds; ++round)
    {
        for (std::size_t i = 0; i < allHookCases.size(); ++i)
        {
            const std::string name = "PhysicsCall/" + std::string(HookCaseName(allHookCases[i])) +
                                     "/round:" + std::to_string(round);
            benchmark::RegisterBenchmark(name.c_str(), BenchHookCase, allHookCases[i])
                ->Unit(benchmark::kNanosecond);
            caseOfBenchmark.emplace(name, i);
        }
    }
    OverheadReporter reporter(std::move(caseOfBenchmark));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
