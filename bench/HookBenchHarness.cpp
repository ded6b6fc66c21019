#include "HookCases.h"
#include "OverheadTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A small timing harness for the configurations without Google Benchmark
// (the Windows build). Each round (repetition) times a batch of calls of
// every case in turn, so that a slow moment of the machine falls on all cases
// alike; the report gives the median and the minimum over the rounds.
//
//   hook_benchmark [--repetitions=N] [--calls=N] [--smoke]

namespace
{

struct Options
{
    int repetitions = 15;
    std::uint64_t calls = 2'000'000;
};

bool ParseCount(const char* argument, const char* prefix, std::uint64_t& value)
{
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(argument, prefix, length) != 0)
    {
        return false;
    }
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(argument + length, &end, 10);
    if (end == argument + length || *end != '\0' || parsed == 0)
    {
        std::fprintf(stderr, "hook_benchmark: %s needs a positive whole number\n", prefix);
        std::exit(2);
    }
    value = parsed;
    return true;
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        std::uint64_t value = 0;
        if (std::strcmp(argv[i], "--smoke") == 0)
        {
            options.repetitions = 1;
            options.calls = 1;
        }
        else if (ParseCount(argv[i], "--repetitions=", value))
        {
            options.repetitions = static_cast<int>(std::min<std::uint64_t>(value, 1000));
        }
        else if (!ParseCount(argv[i], "--calls=", options.calls))
        {
            std::fprintf(stderr,
                         "hook_benchmark: unknown argument '%s'\n"
                         "usage: hook_benchmark [--repetitions=N] [--calls=N] [--smoke]\n",
                         argv[i]);
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);

    std::vector<HookCaseRunner> runners(allHookCases.size());
    for (std::size_t i = 0; i < allHookCases.size(); ++i)
    {
        if (!runners[i].Prepare(allHookCases[i]))
        {
            return 1;
        }
    }

    std::vector<CaseSamples> samples;
    for (const HookCase hookCase : allHookCases)
    {
        samples.push_back({std::string(HookCaseName(hookCase)), {}});
    }
    volatile std::uint32_t sink = 0;
    for (int repetition = 0; repetition < options.repetitions; ++repetition)
    {
        for (std::size_t i = 0; i < allHookCases.size(); ++i)
        {
            // Each runner sets the shared mode value and gate for its case.
            runners[i].Prepare(allHookCases[i]);
            const auto start = std::chrono::steady_clock::now();
            sink = sink ^ runners[i].CallRepeatedly(options.calls);
            const auto stop = std::chrono::steady_clock::now();
            const std::chrono::duration<double, std::nano> elapsed = stop - start;
            samples[i].nanosecondsPerCall.push_back(elapsed.count() /
                                                    static_cast<double>(options.calls));
        }
    }

    std::printf("%llu calls per case in each round\n",
                static_cast<unsigned long long>(options.calls));
    PrintOverheadTable(stdout, samples);
    return 0;
}
