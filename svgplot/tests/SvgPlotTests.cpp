/*
 * Renders one plot with two series to SVG text and checks it by searching the string, with no XML
 * parser. The input holds markup characters, two line styles and a NaN, so escaping, dashing and
 * the dropping of bad points are all checked in one pass. Each polyline is cut out and its points
 * parsed back into numbers.
 */
#include "svgplot/SvgPlot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
using ::testing::HasSubstr;

// The value of an attribute in the text of one element.
std::string Attribute(const std::string& element, const std::string& name)
{
    // The search text is a space, the name, an equals sign and a quote, hence the 3: for "stroke"
    // the value starts 6 + 3 = 9 characters after the match. The attribute must be present in the
    // element.
    const std::size_t start = element.find(" " + name + "=\"") + name.size() + 3;
    return element.substr(start, element.find('"', start) - start);
}

TEST(SvgPlot, DrawsEverySeriesInsideItsAxesWithALegend)
{
    Plot plot{"A <title>",
              {"first warning line"},
              "distance",
              "height",
              false,
              {{"first & only", "#123456", false, {{0, 10}, {50, 5}, {100, 0}}, ""},
               {"second", "red", true, {{100, 0}, {120, 20}, {NAN, 3}}, ""}},
              {}};
    const std::string svg = SvgPlotText(plot);

    EXPECT_TRUE(svg.starts_with("<?xml"));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_EQ(svg, SvgPlotText(plot));
    for (const char* text :
         {">A &lt;title&gt;</text>", ">first warning line</text>", ">first &amp; only</text>",
          ">second</text>", ">distance</text>", ">height</text>"})
    {
        EXPECT_THAT(svg, HasSubstr(text));
    }

    // Both lines, with every point inside the plot area, and the point that
    // is not a number left out.
    std::vector<std::string> colours;
    std::vector<int> pointCounts;
    for (std::size_t at = svg.find("<polyline "); at != std::string::npos;
         at = svg.find("<polyline ", at + 1))
    {
        const std::string element = svg.substr(at, svg.find('>', at) - at);
        colours.push_back(Attribute(element, "stroke"));
        std::istringstream points(Attribute(element, "points"));
        int count = 0;
        // ignore(1) skips the separator between x and y, and only a complete pair is counted.
        for (double x, y; points >> x && points.ignore(1) && points >> y; ++count)
        {
            EXPECT_GE(x, 80.0);
            EXPECT_LE(x, 770.0);
            EXPECT_GE(y, 80.0);
            EXPECT_LE(y, 440.0);
        }
        pointCounts.push_back(count);
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"#123456", "red"}));
    // The second series has three points but yields two.
    EXPECT_EQ(pointCounts, (std::vector<int>{3, 2}));
    EXPECT_THAT(svg, HasSubstr("stroke=\"red\" stroke-width=\"2.5\" stroke-dasharray"));
}

} // namespace
