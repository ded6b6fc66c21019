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

// Label placement, on its own so that it can be seen to keep labels apart.
// Boxes are in the picture's pixels, y downwards.
struct LabelBox
{
    double x; // left
    double y; // top
    double width;
    double height;
};

bool Overlap(const LabelBox& a, const LabelBox& b);

// The box a line of text takes at this font size, its left end at x and its
// base line at baseline: wide enough for words and numbers in any
// sans-serif font (capitals and a few wide letters may need more).
LabelBox TextBox(const std::string& text, double fontSize, double x, double baseline);

// Puts each wanted box, in order, where it overlaps neither a box placed
// before it nor an obstacle, inside area: where it was wanted if it can,
// else moved up or down by whole label heights, on its own side of anchorX or
// mirrored to the other side, whichever is nearest. A box that finds no room
// anywhere stays where it was wanted.
struct WantedLabel
{
    LabelBox box;
    double anchorX; // the point the label belongs to; mirroring flips the box about it
};
std::vector<LabelBox> PlaceLabels(const std::vector<WantedLabel>& wanted,
                                  const std::vector<LabelBox>& obstacles, const LabelBox& area);
