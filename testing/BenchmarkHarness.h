#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The project's one benchmark harness: plain standard C++ and a steady clock,
// so that the same program is timed on every configuration, the Windows build
// under Wine too. It runs in rounds: each round times one batch of every
// case in turn, so that a slow moment of a shared machine falls on all cases
// of that round alike rather than on the repetitions of one case. Nothing
// about time is checked: the figures are for reading.

struct BenchmarkCase
{
    std::string name;
    // Puts the shared state the case needs in place, outside the timing.
    std::function<void()> setUp;
    // Does the case's work n times; returns something of each result so that
    // the compiler cannot leave the work out.
    std::function<std::uint64_t(std::uint64_t n)> run;
};

struct BenchmarkTimes
{
    std::string name;
    std::uint64_t callsPerBatch = 0;
    std::vector<double> nanosecondsPerCall; // one per round
};

struct BenchmarkOptions
{
    int rounds = 0;
    std::uint64_t calls = 0; // per batch; 0: as many as take a batch past minimumBatchSeconds
    std::string filter;      // only the cases whose name holds it
};

inline constexpr double minimumBatchSeconds = 0.025;

// Reads --rounds=N, --calls=N, --filter=TEXT and --smoke (one round of one
// call each, to see that every case runs). On anything else it prints the
// usage on stderr and exits with status 2.
BenchmarkOptions ReadBenchmarkOptions(const char* program, int defaultRounds, int argc,
                                      char** argv);

// The times per call of the chosen cases, in the cases' order.
std::vector<BenchmarkTimes> RunBenchmarkRounds(const std::vector<BenchmarkCase>& cases,
                                               const BenchmarkOptions& options);

double Median(std::vector<double> values);
double Minimum(const std::vector<double>& values);
