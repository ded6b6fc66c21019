#pragma once

#include <string>
#include <vector>

// A line chart written as plain SVG text: a title, warning lines under it, a
// legend, axes with round ticks, one polyline per series and labelled dots on
// the curves. No label is drawn over another. The same plot gives the same
// bytes on every machine: every number is written with a fixed number of
// decimals, whatever the locale.

struct PlotPoint
{
    double x;
    double y;
};

struct PlotSeries
{
    std::string name;   // its entry in the legend; a line break starts a second line
    std::string colour; // any SVG colour
    bool dashed = false;
    std::vector<PlotPoint> points; // points that are not finite are left out
    std::string endLabel;          // written beside its last point; empty for none
};

// A dot on the chart with a few words beside it.
struct PlotMark
{
    PlotPoint at;
    std::string label;
    std::string colour;
};

struct Plot
{
    std::string title;
    std::vector<std::string> warnings; // red lines under the title
    std::string xLabel;
    std::string yLabel;
    bool yFromZero = false; // the vertical axis starts at 0 whatever the points
    std::vector<PlotSeries> series;
    std::vector<PlotMark> marks;
};

std::string SvgPlotText(const Plot& plot);
