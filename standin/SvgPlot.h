#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// A line chart written as plain SVG: one polyline per series, axes with
// ticks, axis labels and a legend.
struct PlotPoint
{
    double x;
    double y;
};

struct PlotSeries
{
    std::string name;
    std::string colour; // any SVG colour
    std::vector<PlotPoint> points;
};

struct Plot
{
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<PlotSeries> series;
};

void WriteSvgPlot(std::ostream& out, const Plot& plot);
