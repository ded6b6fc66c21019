/*
 * Turns a Plot into a complete SVG document, written to the stream from back to front: background,
 * title, grid, tick labels, axes, data lines and legend. The extents of the points are gathered
 * first and widened to whole ticks, and two scaling lambdas then map data values to pixels for
 * everything drawn inside the axes. Text and colours from the caller pass through Escaped, while
 * computed coordinates pass through Number.
 */
#include "standin/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>

namespace
{
// Sizes are in SVG user units. The margins leave a plot area of 570 by 400.
constexpr double width = 900;
constexpr double height = 520;
constexpr double left = 80;
constexpr double right = 250; // room for the legend
constexpr double top = 50;
constexpr double bottom = 70;

struct Range
{
    // The limits start inverted, so the first point replaces both; a low that is still infinite
    // means there were no points.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
};

// A tick spacing of 1, 2 or 5 times a power of ten giving about six ticks.
double TickStep(double span)
{
    // The span must be above zero for the logarithm. A span of 100 gives a rough step of 16.7 and
    // a power of 10, so 10 is too small and 20 is chosen.
    const double rough = span / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
    {
        if (factor * power >= rough)
        {
            return factor * power;
        }
    }
    // Reached when the rough step exceeds 5 times the power: a span of 400 gives 66.7, so the step
    // becomes 100.
    return 10 * power;
}

// Widens the range to whole ticks, and to something when it is one value.
Range Rounded(Range range, double& step)
{
    if (!(range.high > range.low))
    {
        range = {range.low - 1, range.low + 1};
    }
    step = TickStep(range.high - range.low);
    // Both ends move outwards to a multiple of the step: 3 to 97 gets a step of 20 and becomes 0
    // to 100.
    return {std::floor(range.low / step) * step, std::ceil(range.high / step) * step};
}

// Makes text fit for element content and for double-quoted attributes, the two places it is used.
// Working character by character keeps the ampersands it adds from being escaped again.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string TickLabel(double value, double step)
{
    char text[32];
    // Repeated addition can leave a tiny negative remainder where zero belongs; snapping it to 0.0
    // avoids a label of "-0".
    std::snprintf(text, sizeof text, "%.*f", step < 1 ? 1 : 0,
                  std::abs(value) < step / 2 ? 0.0 : value);
    return text;
}
} // namespace

void WriteSvgPlot(std::ostream& out, const Plot& plot)
{
    Range xs, ys;
    for (const PlotSeries& series : plot.series)
    {
        for (const PlotPoint& p : series.points)
        {
            // The series share one extent, so they are drawn to the same scale.
            xs = {std::min(xs.low, p.x), std::max(xs.high, p.x)};
            ys = {std::min(ys.low, p.y), std::max(ys.high, p.y)};
        }
    }
    if (!std::isfinite(xs.low))
    {
        xs = {0, 1};
        ys = {0, 1};
    }
    double xStep = 1, yStep = 1;
    xs = Rounded(xs, xStep);
    ys = Rounded(ys, yStep);

    const double plotWidth = width - left - right;
    const double plotHeight = height - top - bottom;
    // Rounded has made high greater than low, so neither scale divides by zero. For x from 0 to
    // 100, 50 lands at 80 + 0.5 * 570 = 365.
    auto sx = [&](double x) { return left + (x - xs.low) / (xs.high - xs.low) * plotWidth; };
    // SVG's y grows downwards, so the highest value maps to the top edge at 50 and the lowest to
    // 450.
    auto sy = [&](double y) { return top + (ys.high - y) / (ys.high - ys.low) * plotHeight; };

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << Number(left + plotWidth / 2) << "\" y=\"28\" text-anchor=\"middle\" "
        << "font-size=\"16\" font-weight=\"bold\">" << Escaped(plot.title) << "</text>\n";

    // Grid, ticks and tick labels.
    out << "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    // The half step of slack keeps the last line when accumulated rounding carries x slightly past
    // the end.
    for (double x = xs.low; x <= xs.high + xStep / 2; x += xStep)
    {
        out << "<line x1=\"" << Number(sx(x)) << "\" y1=\"" << Number(top) << "\" x2=\""
            << Number(sx(x)) << "\" y2=\"" << Number(top + plotHeight) << "\"/>\n";
    }
    for (double y = ys.low; y <= ys.high + yStep / 2; y += yStep)
    {
        out << "<line x1=\"" << Number(left) << "\" y1=\"" << Number(sy(y)) << "\" x2=\""
            << Number(left + plotWidth) << "\" y2=\"" << Number(sy(y)) << "\"/>\n";
    }
    // Labels get their own group because text would inherit the grid's stroke and be outlined in
    // grey.
    out << "</g>\n<g>\n";
    for (double x = xs.low; x <= xs.high + xStep / 2; x += xStep)
    {
        out << "<text x=\"" << Number(sx(x)) << "\" y=\"" << Number(top + plotHeight + 18)
            << "\" text-anchor=\"middle\">" << TickLabel(x, xStep) << "</text>\n";
    }
    for (double y = ys.low; y <= ys.high + yStep / 2; y += yStep)
    {
        out << "<text x=\"" << Number(left - 8) << "\" y=\"" << Number(sy(y) + 4)
            << "\" text-anchor=\"end\">" << TickLabel(y, yStep) << "</text>\n";
    }
    out << "</g>\n";

    // Axes and their labels.
    out << "<g stroke=\"black\" stroke-width=\"1.5\">\n"
        << "<line x1=\"" << Number(left) << "\" y1=\"" << Number(top + plotHeight) << "\" x2=\""
        << Number(left + plotWidth) << "\" y2=\"" << Number(top + plotHeight) << "\"/>\n"
        << "<line x1=\"" << Number(left) << "\" y1=\"" << Number(top) << "\" x2=\"" << Number(left)
        << "\" y2=\"" << Number(top + plotHeight) << "\"/>\n</g>\n";
    out << "<text x=\"" << Number(left + plotWidth / 2) << "\" y=\"" << Number(height - 20)
        << "\" text-anchor=\"middle\">" << Escaped(plot.xLabel) << "</text>\n";
    // The text is turned about its own anchor, since the shift to the left margin is applied
    // outside the rotation.
    out << "<text transform=\"translate(24 " << Number(top + plotHeight / 2)
        << ") rotate(-90)\" text-anchor=\"middle\">" << Escaped(plot.yLabel) << "</text>\n";

    // The data, then the legend beside the plot.
    for (const PlotSeries& series : plot.series)
    {
        out << "<polyline fill=\"none\" stroke=\"" << Escaped(series.colour)
            << "\" stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"";
        for (const PlotPoint& p : series.points)
        {
            out << Number(sx(p.x)) << ',' << Number(sy(p.y)) << ' ';
        }
        out << "\"/>\n";
    }
    const double legendX = left + plotWidth + 20;
    for (std::size_t i = 0; i < plot.series.size(); ++i)
    {
        // Rows are 24 apart: 60, 84, 108 and so on, in the order of the series. A series without
        // points still gets its row.
        const double y = top + 10 + 24 * static_cast<double>(i);
        out << "<line x1=\"" << Number(legendX) << "\" y1=\"" << Number(y) << "\" x2=\""
            << Number(legendX + 28) << "\" y2=\"" << Number(y) << "\" stroke=\""
            << Escaped(plot.series[i].colour) << "\" stroke-width=\"4\"/>\n"
            << "<text x=\"" << Number(legendX + 36) << "\" y=\"" << Number(y + 4) << "\">"
            << Escaped(plot.series[i].name) << "</text>\n";
    }
    out << "</svg>\n";
}
