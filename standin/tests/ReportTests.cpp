/*
 * Checks the two outputs made from a run's step traces: the CSV text, which must survive writing
 * and reading and must name the line that fails to parse, and the demo plot, whose series must
 * join up from phase to phase. The inputs are built by hand, so each expected value can be worked
 * out from the numbers in the test.
 */
#include "standin/DemoReport.h"
#include "standin/Scenario.h"

#include "standin/tests/GameProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

namespace
{
using ::testing::HasSubstr;

TEST(TraceCsv, ReadsBackEveryFloatExactly)
{
    StepTrace step{};
    step.phase = 2;
    step.step = 17;
    // The float just above 349 differs from it only in the last bit, so a writer that rounds to
    // too few digits would read back a different value. The negative zero, the smallest denormal
    // and the near-largest magnitude below probe the other ends of the format.
    step.modeValue = std::nextafter(349.0f, 400.0f);
    step.velocityBefore = {0.1f, -0.0f, -9.81f};
    step.movementBefore = {5.1f * 0.13333334f, 1e-30f};
    step.velocitySeen = {0.0f, 0.0f, std::numeric_limits<float>::denorm_min()};
    step.movementSeen = {-3.4028235e38f, 2.55f};
    step.positionAfter = {123.456f, -7.0f, 99.98909f};
    step.velocityAfter = {4.0f, 1.0f, -0.654000044f};
    step.result = 0xFFFFFFFFu;
    step.ownResult = 0xFFFFFFFFu;
    const std::vector<StepTrace> written = {step, StepTrace{}};

    std::stringstream csv;
    WriteTraceCsv(csv, written);
    std::vector<StepTrace> read;
    // Has to stop the test on failure, since read[0] is used further down.
    ASSERT_EQ(ReadTraceCsv(csv, read), "");
    ExpectSameTrace(written, read);
    EXPECT_EQ(read[0].result, step.result);
}

TEST(TraceCsv, NamesTheLineItCannotRead)
{
    std::stringstream good;
    WriteTraceCsv(good, std::vector<StepTrace>(1));
    const std::string header = good.str().substr(0, good.str().find('\n') + 1);
    const std::string row = good.str().substr(header.size());

    struct Case
    {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "line 1: not a stand-in trace"},
        {"phase,step\n", "line 1: not a stand-in trace"},
        {header + row + "1,2,3\n", "line 3: expected 21 fields, found 3"},
        {header + "x" + row, "line 2: a field is not a number"},
        {header + row.substr(0, row.find(',')) + ",," +
             row.substr(row.find(',', row.find(',') + 1) + 1),
         "line 2: a field is not a number"},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(c.text);
        std::vector<StepTrace> read;
        EXPECT_THAT(ReadTraceCsv(in, read), HasSubstr(c.expected)) << c.text;
    }
}

// One line per phase, named for it, each going on from where the one before
// ended, along the distance covered over the ground.
TEST(DemoPlot, DrawsEachPhaseOnFromWhereTheOneBeforeEnded)
{
    const ScenarioPhase phases[] = {{"first", 0.0f, std::nullopt, 2},
                                    {"second", 400.0f, std::nullopt, 1},
                                    {"never run", 450.0f, std::nullopt, 0}};
    std::vector<StepTrace> trace(3);
    // Over the ground, (0, 0) to (3, 4) is 5 units and on to (6, 8) another 5, which gives x
    // values of 0, 5 and 10. The last step changes only the height, so its x stays at 10.
    trace[0].positionAfter = {3, 4, 90};
    trace[1].positionAfter = {6, 8, 80};
    trace[2].phase = 1;
    trace[2].positionAfter = {6, 8, 85};
    const Plot plot = DemoPlot(phases, trace, ScenarioStart{{0, 0, 100}, {0, 0}, 0.1f});

    auto points = [](const PlotSeries& series)
    {
        std::vector<std::pair<double, double>> xy;
        for (const PlotPoint& point : series.points)
        {
            xy.emplace_back(point.x, point.y);
        }
        return xy;
    };
    using Points = std::vector<std::pair<double, double>>;
    ASSERT_EQ(plot.series.size(), 3u);
    EXPECT_EQ(plot.series[0].name, "first");
    EXPECT_EQ(points(plot.series[0]), (Points{{0, 100}, {5, 90}, {10, 80}}));
    EXPECT_EQ(plot.series[1].name, "second");
    EXPECT_EQ(points(plot.series[1]), (Points{{10, 80}, {10, 85}}));
    // A phase without steps still gets a series, holding just the point where the phase before it
    // ended.
    EXPECT_EQ(points(plot.series[2]), (Points{{10, 85}}));
    EXPECT_NE(plot.series[0].colour, plot.series[1].colour);
    EXPECT_THAT(plot.xLabel, HasSubstr("game units"));
    EXPECT_THAT(plot.yLabel, HasSubstr("game units"));
}
} // namespace
