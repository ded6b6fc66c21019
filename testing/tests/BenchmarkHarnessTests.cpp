/*
 * Checks the benchmark harness by what it asks of its cases and what it returns, never by how long
 * anything took. Fake cases append each set-up and batch to a log the test owns, so the order of a
 * run can be compared as plain strings. Option reading and the two statistics are checked on fixed
 * inputs.
 */
#include "testing/BenchmarkHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using ::testing::ElementsAre;
using ::testing::SizeIs;

// Cases that write down what the harness asks of them, in order.
std::vector<BenchmarkCase> LoggingCases(const std::vector<std::string>& names,
                                        std::vector<std::string>& log)
{
    std::vector<BenchmarkCase> cases;
    for (const std::string& name : names)
    {
        // The name is captured by copy because the list of names may be a temporary that is gone
        // before the cases run; the log is captured by reference and must outlive them.
        cases.push_back({name, [&log, name] { log.push_back("set up " + name); },
                         [&log, name](std::uint64_t n)
                         {
                             log.push_back(name + " x" + std::to_string(n));
                             return n;
                         }});
    }
    return cases;
}

TEST(BenchmarkHarness, EachRoundRunsEveryChosenCaseOnceInTurnAfterItsSetUp)
{
    std::vector<std::string> log;
    const std::vector<BenchmarkCase> cases = LoggingCases({"direct", "glide", "lift_up"}, log);
    BenchmarkOptions options;
    options.rounds = 2;
    options.calls = 3;
    // All three names contain an "i", so this filter keeps every case; "lift" below keeps only
    // lift_up.
    options.filter = "i";

    const std::vector<BenchmarkTimes> times = RunBenchmarkRounds(cases, options);

    EXPECT_THAT(log, ElementsAre("set up direct", "direct x3", "set up glide", "glide x3",
                                 "set up lift_up", "lift_up x3", "set up direct", "direct x3",
                                 "set up glide", "glide x3", "set up lift_up", "lift_up x3"));
    ASSERT_THAT(times, SizeIs(3));
    for (const BenchmarkTimes& caseTimes : times)
    {
        EXPECT_EQ(caseTimes.callsPerBatch, 3u);
        // One figure per round, not per call: two rounds of a batch of three calls give two.
        EXPECT_THAT(caseTimes.nanosecondsPerCall, SizeIs(2));
    }

    log.clear();
    options.filter = "lift";
    EXPECT_THAT(RunBenchmarkRounds(cases, options), SizeIs(1));
    EXPECT_THAT(log, ElementsAre("set up lift_up", "lift_up x3", "set up lift_up", "lift_up x3"));
}

TEST(BenchmarkHarness, ReadsItsOptions)
{
    struct Row
    {
        std::vector<std::string> arguments;
        int rounds;
        std::uint64_t calls;
        std::string filter;
    };
    // Arguments take effect in order: --smoke sets rounds and calls to 1, and a later --rounds=5
    // raises the rounds again but leaves calls at 1.
    const Row rows[] = {
        {{}, 9, 0, ""},
        {{"--rounds=21"}, 21, 0, ""},
        {{"--calls=500", "--filter=glide"}, 9, 500, "glide"},
        {{"--rounds=5", "--smoke"}, 1, 1, ""},
        {{"--smoke", "--rounds=5"}, 5, 1, ""},
    };
    for (const Row& row : rows)
    {
        std::vector<std::string> strings = row.arguments;
        strings.insert(strings.begin(), "bench");
        // These pointers reach into strings, which must not grow or shrink from here on.
        std::vector<char*> argv;
        for (std::string& text : strings)
        {
            argv.push_back(text.data());
        }
        const BenchmarkOptions options =
            ReadBenchmarkOptions("bench", 9, static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        EXPECT_EQ(options.rounds, row.rounds);
        EXPECT_EQ(options.calls, row.calls);
        EXPECT_EQ(options.filter, row.filter);
    }
}

TEST(BenchmarkHarness, MedianAndMinimum)
{
    EXPECT_DOUBLE_EQ(Median({5.0, 1.0, 3.0}), 3.0);
    // With an even count the median is the mean of the middle two, here 2 and 3.
    EXPECT_DOUBLE_EQ(Median({4.0, 1.0, 3.0, 2.0}), 2.5);
    EXPECT_DOUBLE_EQ(Minimum({4.0, 1.5, 3.0}), 1.5);
}

} // namespace
