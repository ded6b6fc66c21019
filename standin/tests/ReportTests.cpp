#include "standin/DemoReport.h"
#include "standin/SvgPlot.h"

#include "standin/tests/GameProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <sstream>

namespace
{
using ::testing::HasSubstr;

TEST(TraceCsv, ReadsBackEveryFloatExactly)
{
    StepTrace step{};
    step.phase = 2;
    step.step = 17;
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

TEST(SvgPlot, DrawsEverySeriesInsideItsAxesWithALegend)
{
    const Plot plot{"A <title>",
                    "distance",
                    "height",
                    {{"first & only", "#123456", {{0, 10}, {50, 5}, {100, 0}}},
                     {"second", "red", {{100, 0}, {120, 20}}}}};
    std::ostringstream out;
    WriteSvgPlot(out, plot);
    const std::string svg = out.str();

    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_THAT(svg, HasSubstr("A &lt;title&gt;"));
    EXPECT_THAT(svg, HasSubstr(">first &amp; only</text>"));
    EXPECT_THAT(svg, HasSubstr(">second</text>"));
    EXPECT_THAT(svg, HasSubstr(">distance</text>"));
    EXPECT_THAT(svg, HasSubstr(">height</text>"));

    // Both lines, with every point inside the plot area.
    const std::regex polyline("<polyline [^>]*stroke=\"([^\"]+)\"[^>]*points=\"([^\"]*)\"");
    std::vector<std::string> colours;
    std::vector<int> pointCounts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polyline);
         it != std::sregex_iterator(); ++it)
    {
        colours.push_back((*it)[1]);
        std::istringstream points((*it)[2]);
        int count = 0;
        for (double x, y; points >> x && points.ignore(1) && points >> y; ++count)
        {
            EXPECT_GE(x, 80.0);
            EXPECT_LE(x, 650.0);
            EXPECT_GE(y, 50.0);
            EXPECT_LE(y, 450.0);
        }
        pointCounts.push_back(count);
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"#123456", "red"}));
    EXPECT_EQ(pointCounts, (std::vector<int>{3, 2}));
}
} // namespace
