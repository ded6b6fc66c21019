/*
 * Turns command-line arguments into options, settles a batch size for each case the filter
 * selects, then times those cases round by round into one list of nanoseconds per call for each.
 * Every timed run, including the trial runs that find a batch size, passes through SecondsOf and
 * folds its result into one shared sink. Median and Minimum reduce such a list to a single figure.
 */
#include "testing/BenchmarkHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

[[noreturn]] void RefuseArgument(const char* program, const char* why, const char* argument)
{
    std::fprintf(stderr,
                 "%s: %s: '%s'\n"
                 "usage: %s [--rounds=N] [--calls=N] [--filter=TEXT] [--smoke]\n",
                 program, why, argument, program);
    std::exit(2);
}

// The whole number from 1 to limit after prefix, or false when argument is
// no such option.
bool ReadCount(const char* program, const char* argument, const char* prefix, std::uint64_t limit,
               std::uint64_t& value)
{
    const std::size_t length = std::strlen(prefix);
    // False means only that the prefix differs, so the caller can try another option; a matching
    // prefix with a bad number ends the program instead.
    if (std::strncmp(argument, prefix, length) != 0)
    {
        return false;
    }
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(argument + length, &end, 10);
    // Rejects a missing number, trailing text such as the x in 12x, and zero. A number too large
    // for strtoull comes back as its maximum, which is above both limits used here.
    if (end == argument + length || *end != '\0' || parsed == 0 || parsed > limit)
    {
        const std::string why = "needs a whole number from 1 to " +
                                std::to_string(static_cast<unsigned long long>(limit));
        RefuseArgument(program, why.c_str(), argument);
    }
    value = parsed;
    return true;
}

double SecondsOf(const BenchmarkCase& benchmarkCase, std::uint64_t calls, std::uint64_t& sink)
{
    // Runs before the clock is read, and again for every batch, so no batch starts from the state
    // the previous one left.
    benchmarkCase.setUp();
    const auto start = std::chrono::steady_clock::now();
    sink ^= benchmarkCase.run(calls);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

// Doubles the batch until it takes long enough for the clock to time it well.
std::uint64_t CallsPerBatch(const BenchmarkCase& benchmarkCase, std::uint64_t& sink)
{
    std::uint64_t calls = 1;
    // With calls of one microsecond, 16384 take about 16 ms and 32768 about 33 ms, so 32768 is
    // chosen. The cap ends the doubling for work too quick to reach the minimum.
    while (SecondsOf(benchmarkCase, calls, sink) < minimumBatchSeconds && calls < (1ull << 40))
    {
        calls *= 2;
    }
    return calls;
}

} // namespace

BenchmarkOptions ReadBenchmarkOptions(const char* program, int defaultRounds, int argc, char** argv)
{
    BenchmarkOptions options;
    options.rounds = defaultRounds;
    for (int i = 1; i < argc; ++i)
    {
        std::uint64_t rounds = 0;
        // Arguments apply from left to right, so --smoke followed by --calls=10 gives one round of
        // ten calls.
        if (std::strcmp(argv[i], "--smoke") == 0)
        {
            options.rounds = 1;
            options.calls = 1;
        }
        else if (ReadCount(program, argv[i], "--rounds=", 1000, rounds))
        {
            options.rounds = static_cast<int>(rounds);
        }
        else if (std::strncmp(argv[i], "--filter=", 9) == 0)
        {
            options.filter = argv[i] + 9;
        }
        else if (!ReadCount(program, argv[i], "--calls=", 1ull << 40, options.calls))
        {
            RefuseArgument(program, "unknown argument", argv[i]);
        }
    }
    return options;
}

std::vector<BenchmarkTimes> RunBenchmarkRounds(const std::vector<BenchmarkCase>& cases,
                                               const BenchmarkOptions& options)
{
    std::vector<const BenchmarkCase*> chosen;
    std::vector<BenchmarkTimes> times;
    std::uint64_t sink = 0;
    for (const BenchmarkCase& benchmarkCase : cases)
    {
        // An empty filter is found in every name, so it selects all cases.
        if (benchmarkCase.name.find(options.filter) != std::string::npos)
        {
            // The pointer refers into the caller's vector, which must stay unchanged during the
            // run. chosen and times grow together, so one index serves both below.
            chosen.push_back(&benchmarkCase);
            const std::uint64_t calls =
                options.calls != 0 ? options.calls : CallsPerBatch(benchmarkCase, sink);
            times.push_back({benchmarkCase.name, calls, {}});
        }
    }
    for (int round = 0; round < options.rounds; ++round)
    {
        for (std::size_t i = 0; i < chosen.size(); ++i)
        {
            const double seconds = SecondsOf(*chosen[i], times[i].callsPerBatch, sink);
            // A batch of 1000 calls taking 0.05 s gives 50000 ns per call.
            times[i].nanosecondsPerCall.push_back(seconds * 1e9 /
                                                  static_cast<double>(times[i].callsPerBatch));
        }
    }
    // Keeps every result alive to the end.
    volatile std::uint64_t kept = sink;
    static_cast<void>(kept);
    return times;
}

double Median(std::vector<double> values)
{
    // Without this check, an empty list would make middle - 1 wrap around and index out of range.
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: 1, 2, 3, 4 gives 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double Minimum(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
