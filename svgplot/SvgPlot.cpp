/*
 * Builds the picture from top to bottom as one string. The header is written first because its
 * warnings and legend vary in height, and the height it returns fixes where the plot area starts.
 * From that and the finite points of the series comes a Frame, which turns data values into pixels
 * for the axes, curves, dots and labels alike. Label sizes are estimated from letter counts, both
 * for wrapping text and for finding labels a free place.
 */
#include "svgplot/SvgPlot.h"

#include "svgplot/LabelPlacement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double width = 800;
constexpr double plotLeft = 80;
constexpr double plotRight = width - 30;
constexpr double plotHeight = 310;
constexpr double titleBaseline = 28;
constexpr double warningStep = 19;
constexpr double legendRowStep = 22;
constexpr double legendLineStep = 16; // within one entry
constexpr double legendSample = 30;   // the length of line shown for each series
constexpr double legendGap = 24;      // between entries on one row
constexpr double dotRadius = 3.5;
constexpr double labelFontSize = 12;
constexpr const char* warningColour = "#b00020";

constexpr double titleFontSize = 16;
constexpr double warningFontSize = 13;
constexpr double legendFontSize = 11;
constexpr double axisFontSize = 12;

// One decimal, whatever the locale.
std::string Fixed(double value)
{
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, result.ptr);
}

// Works in a single pass over the input, so the ampersands it adds are not escaped again. Quotes
// are included because the result also goes into double-quoted attributes.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// A round step, 1, 2 or 5 times a power of ten, for about five ticks.
double TickStep(double span)
{
    // The span must be above zero for the logarithm. A span of 70 gives raw 14 and power 10; 10 is
    // too small, so the step is 20. A span of 300 gives raw 60, beyond 5 times 10, and falls
    // through to 100.
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
    {
        if (factor * power >= raw)
        {
            return factor * power;
        }
    }
    return 10 * power;
}

// Up to six significant digits, so that the ticks of huge or tiny ranges stay short.
std::string TickText(double value, double step)
{
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, std::abs(value) < step / 2 ? 0.0 : value,
                      std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

// Values go in through Include, then Round is called once, and only then are the ticks and the
// range ready for use. The range starts inside out, so the first value included sets both ends.
struct Axis
{
    double low = infinity;
    double high = -infinity;
    double step = 1;

    void Include(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }

    // Widened to whole ticks, and to something when it is one value.
    void Round()
    {
        // True when no value was included, as low is then still above high.
        if (!(low <= high))
        {
            low = 0;
            high = 1;
        }
        // A lone value of 5 becomes the range 4 to 6. This keeps the span above zero, which
        // TickStep and the divisions in Frame::At need.
        if (low == high)
        {
            low -= 1;
            high += 1;
        }
        step = TickStep(high - low);
        // A range of 3 to 73 has a step of 20 and becomes 0 to 80, so the ends are ticks
        // themselves.
        low = std::floor(low / step) * step;
        high = std::ceil(high / step) * step;
    }

    // Counts the steps between ticks, so loops run up to and including this number. Rounding to
    // the nearest keeps a quotient just under a whole number from losing a tick.
    int Ticks() const { return static_cast<int>(std::lround((high - low) / step)); }
    double Tick(int tick) const { return low + tick * step; }
};

// Only the text is escaped here. The attributes go in as they are, so a caller must escape any
// value from the plot that it puts in them.
std::string Text(double x, double y, const std::string& text, const std::string& attributes)
{
    return "<text x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\"" +
           (attributes.empty() ? "" : " " + attributes) + ">" + Escaped(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes)
{
    return "<line x1=\"" + Fixed(x1) + "\" y1=\"" + Fixed(y1) + "\" x2=\"" + Fixed(x2) +
           "\" y2=\"" + Fixed(y2) + "\" " + attributes + "/>\n";
}

// Shared by the legend sample and the curve, so that both show the same colour and dashes.
std::string Stroke(const PlotSeries& series)
{
    return "stroke=\"" + Escaped(series.colour) + "\" stroke-width=\"2.5\"" +
           (series.dashed ? " stroke-dasharray=\"7 4\"" : "");
}

// Lines of text no wider than maxWidth, broken between words and at every
// line break in the text.
std::vector<std::string> Wrapped(const std::string& text, double fontSize, double maxWidth)
{
    // Starting with one empty line means back() is valid at once and the result is never empty,
    // which Legend relies on when it subtracts 1 from the line count.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size())
    {
        // Without a further separator the search returns npos, which min turns into the end of the
        // text.
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string word = text.substr(start, end - start);
        const std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
        // A word alone on its line is accepted whatever its width, so a single overlong word is
        // left whole and runs past maxWidth.
        if (!lines.back().empty() && TextBox(joined, fontSize, 0, 0).width > maxWidth)
        {
            lines.push_back(word);
        }
        else
        {
            lines.back() = joined;
        }
        if (end < text.size() && text[end] == '\n')
        {
            lines.emplace_back();
        }
        start = end + 1;
    }
    return lines;
}

// Legend entries flow left to right and wrap to further rows; an entry too
// long for one row goes on in lines of its own. Returns where the next thing
// may start.
double Legend(std::string& svg, const std::vector<PlotSeries>& series, double top)
{
    constexpr double textOffset = legendSample + 8;
    svg += "<g font-size=\"" + Fixed(legendFontSize) + "\" fill=\"#333\">\n";
    double x = plotLeft;
    double baseline = top + legendFontSize;
    for (const PlotSeries& entry : series)
    {
        const std::vector<std::string> lines =
            Wrapped(entry.name, legendFontSize, plotRight - plotLeft - textOffset);
        double textWidth = 0;
        for (const std::string& line : lines)
        {
            textWidth = std::max(textWidth, TextBox(line, legendFontSize, 0, 0).width);
        }
        // An entry already at the start of a row stays there even if it is too wide, since moving
        // it down would only leave an empty row.
        if (x > plotLeft && x + textOffset + textWidth > plotRight)
        {
            x = plotLeft;
            baseline += legendRowStep;
        }
        svg += Line(x, baseline - 4, x + legendSample, baseline - 4, Stroke(entry));
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            svg += Text(x + textOffset, baseline + static_cast<double>(i) * legendLineStep,
                        lines[i], "");
        }
        // Moves to the entry's last line, so that the next row starts below the whole entry.
        baseline += static_cast<double>(lines.size() - 1) * legendLineStep;
        // After an entry of several lines the next starts a row of its own.
        x = lines.size() > 1 ? plotRight : x + textOffset + textWidth + legendGap;
    }
    svg += "</g>\n";
    // Turns the base line of the row that would come next back into a top edge. With top at 46, a
    // single row has its base line at 57 and the result is 68.
    return series.empty() ? top : baseline + legendRowStep - legendFontSize;
}

bool Finite(const PlotPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Where the data go on the picture: the ranges of both axes and the plot
// area's top and bottom, in pixels.
struct Frame
{
    Axis xs;
    Axis ys;
    double top;
    double bottom;

    // Pixels grow downwards while values grow upwards, so y is measured up from the bottom edge.
    // Both axes must have been rounded, or the divisions could be by zero.
    PlotPoint At(PlotPoint point) const
    {
        return {plotLeft + (point.x - xs.low) / (xs.high - xs.low) * (plotRight - plotLeft),
                bottom - (point.y - ys.low) / (ys.high - ys.low) * (bottom - top)};
    }
};

Frame FrameFor(const Plot& plot, double top)
{
    Frame frame{{}, {}, top, top + plotHeight};
    if (plot.yFromZero)
    {
        frame.ys.Include(0);
    }
    // Only the points of the series set the ranges; marks do not widen them. Points that are not
    // finite are passed over, because one infinite value would leave Round without a usable range.
    for (const PlotSeries& series : plot.series)
    {
        for (const PlotPoint& point : series.points)
        {
            if (Finite(point))
            {
                frame.xs.Include(point.x);
                frame.ys.Include(point.y);
            }
        }
    }
    frame.xs.Round();
    frame.ys.Round();
    return frame;
}

// The title, its warnings and the legend. Returns where the plot area may
// start.
double Header(std::string& svg, const Plot& plot)
{
    svg += Text(plotLeft, titleBaseline, plot.title,
                "font-size=\"" + Fixed(titleFontSize) + "\" font-weight=\"bold\" fill=\"#222\"");
    double top = titleBaseline + 6;
    for (const std::string& warning : plot.warnings)
    {
        for (const std::string& line : Wrapped(warning, warningFontSize, plotRight - plotLeft))
        {
            // Moves down before drawing, so top is always the base line of the last warning drawn,
            // or just under the title if there is none.
            top += warningStep;
            svg += Text(plotLeft, top, line,
                        "font-size=\"" + Fixed(warningFontSize) +
                            "\" font-weight=\"bold\" fill=\"" + warningColour + "\"");
        }
    }
    // Without warnings the legend starts at 34 + 12 = 46. If it fits one row it returns 68, and
    // the plot area then starts at 86.
    return Legend(svg, plot.series, top + 12) + 18;
}

// Grid, ticks, axes and their labels.
std::string Axes(const Plot& plot, const Frame& frame)
{
    std::string svg = "<g font-size=\"" + Fixed(axisFontSize) + "\" fill=\"#333\">\n";
    // The first tick is the low end of the range, so its dark line serves as the axis on the left
    // or bottom edge, even where the range starts below zero.
    auto stroke = [](int tick) { return tick == 0 ? "stroke=\"#333\"" : "stroke=\"#e4e4e4\""; };
    for (int tick = 0; tick <= frame.xs.Ticks(); ++tick)
    {
        // Only x is used from the result, so the 0 given for the other coordinate has no effect.
        const double x = frame.At({frame.xs.Tick(tick), 0}).x;
        svg += Line(x, frame.top, x, frame.bottom + 5, stroke(tick));
        svg += Text(x, frame.bottom + 19, TickText(frame.xs.Tick(tick), frame.xs.step),
                    "text-anchor=\"middle\"");
    }
    for (int tick = 0; tick <= frame.ys.Ticks(); ++tick)
    {
        const double y = frame.At({0, frame.ys.Tick(tick)}).y;
        svg += Line(plotLeft - 5, y, plotRight, y, stroke(tick));
        svg += Text(plotLeft - 9, y + 4, TickText(frame.ys.Tick(tick), frame.ys.step),
                    "text-anchor=\"end\"");
    }
    const double middle = (frame.top + frame.bottom) / 2;
    svg +=
        Text((plotLeft + plotRight) / 2, frame.bottom + 42, plot.xLabel, "text-anchor=\"middle\"");
    // The turn is about the text's own position, x 22 and the middle of the plot area, so the
    // label rotates in place.
    svg += Text(22, middle, plot.yLabel,
                "text-anchor=\"middle\" transform=\"rotate(-90 22.0 " + Fixed(middle) + ")\"");
    return svg + "</g>\n";
}

// Each curve with every point at least a pixel from the one drawn before it.
std::string Curves(const Plot& plot, const Frame& frame)
{
    std::string svg;
    for (const PlotSeries& series : plot.series)
    {
        // An infinite distance from the start lets the first finite point pass the one-pixel test.
        PlotPoint last{infinity, infinity};
        std::string points;
        for (std::size_t i = 0; i < series.points.size(); ++i)
        {
            const PlotPoint at = frame.At(series.points[i]);
            const bool isLast = i + 1 == series.points.size();
            // The last point is drawn even when it is less than a pixel away, so that the curve
            // reaches its true end. Points that are not finite are skipped without breaking the
            // line, which then joins their neighbours directly.
            if (Finite(series.points[i]) &&
                (isLast || std::hypot(at.x - last.x, at.y - last.y) >= 1.0))
            {
                points += (points.empty() ? "" : " ") + Fixed(at.x) + "," + Fixed(at.y);
                last = at;
            }
        }
        svg += "<polyline fill=\"none\" " + Stroke(series) +
               " stroke-linejoin=\"round\" points=\"" + points + "\"/>\n";
    }
    return svg;
}

// The marks' dots, then every label, placed where it has room: the marks'
// labels and the curves' end labels.
std::string MarksAndLabels(const Plot& plot, const Frame& frame)
{
    struct Label
    {
        WantedLabel wanted;
        // Points into the plot passed in, which outlives these labels.
        const std::string* text;
        std::string attributes;
    };
    std::vector<Label> labels;
    std::vector<LabelBox> dots;
    std::string svg;
    for (std::size_t i = 0; i < plot.marks.size(); ++i)
    {
        const PlotMark& mark = plot.marks[i];
        if (!Finite(mark.at))
        {
            continue;
        }
        const PlotPoint at = frame.At(mark.at);
        svg += "<circle cx=\"" + Fixed(at.x) + "\" cy=\"" + Fixed(at.y) + "\" r=\"" +
               Fixed(dotRadius) + "\" fill=\"" + Escaped(mark.colour) + "\"/>\n";
        // All dots are collected before any label is placed, so each label avoids every dot and
        // not just its own.
        dots.push_back({at.x - dotRadius, at.y - dotRadius, 2 * dotRadius, 2 * dotRadius});
        // Alternately below and above the curve, so that dots close together
        // start with their labels apart.
        const double baseline = at.y + (i % 2 == 0 ? 16 : -8);
        labels.push_back({{TextBox(mark.label, labelFontSize, at.x + 6, baseline), at.x},
                          &mark.label,
                          "fill=\"#333\""});
    }
    for (const PlotSeries& series : plot.series)
    {
        if (series.endLabel.empty() || series.points.empty() || !Finite(series.points.back()))
        {
            continue;
        }
        const PlotPoint end = frame.At(series.points.back());
        LabelBox box = TextBox(series.endLabel, labelFontSize, end.x + 6, end.y - 8);
        // Near the right edge the label starts out on the left of the point, with the same gap of
        // 6. PlaceLabels then treats the right side as the mirrored one.
        if (box.x + box.width > plotRight)
        {
            box.x = end.x - 6 - box.width;
        }
        labels.push_back({{box, end.x},
                          &series.endLabel,
                          "font-weight=\"bold\" fill=\"" + Escaped(series.colour) + "\""});
    }

    // Marks come before end labels in this list, so they get the first choice of place.
    std::vector<WantedLabel> wanted;
    for (const Label& label : labels)
    {
        wanted.push_back(label.wanted);
    }
    const std::vector<LabelBox> boxes =
        PlaceLabels(wanted, dots, {plotLeft, frame.top, plotRight - plotLeft, plotHeight});
    // A white edge keeps a label readable where it crosses a curve.
    svg += "<g font-size=\"" + Fixed(labelFontSize) +
           "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">\n";
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        // Undoes TextBox, which put the top of the box 0.9 of the font size above the base line.
        // The boxes come back in the order of the labels, so one index serves both.
        svg += Text(boxes[i].x, boxes[i].y + 0.9 * labelFontSize, *labels[i].text,
                    labels[i].attributes);
    }
    return svg + "</g>\n";
}

} // namespace

std::string SvgPlotText(const Plot& plot)
{
    std::string header;
    // Header both fills the string and returns the top of the plot area, so it has to run before
    // anything that needs the frame.
    const Frame frame = FrameFor(plot, Header(header, plot));
    // The 60 pixels under the plot area hold the tick texts and the axis label, whose base line is
    // 42 below it. A plot area starting at 86 ends at 396, which makes the picture 456 high.
    const std::string height = Fixed(frame.bottom + 60);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           Fixed(width) + "\" height=\"" + height + "\" viewBox=\"0 0 " + Fixed(width) + " " +
           height +
           "\" font-family=\"sans-serif\">\n"
           "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
           header + Axes(plot, frame) + Curves(plot, frame) + MarksAndLabels(plot, frame) +
           "</svg>\n";
}
