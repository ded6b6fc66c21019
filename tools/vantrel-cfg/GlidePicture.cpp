/*
 * Draws two flights into one SVG text. GlidePictureSvg first fits a single Scale around both, then
 * appends title, legend, axes, curves and phase marks as strings. Scale turns game units into
 * picture coordinates, and Text and Line write the elements, with each coordinate going through
 * Fixed. The functions keep no state, so the output depends on the two flights and the constants
 * alone.
 */
#include "tools/vantrel-cfg/GlidePicture.h"

#include "tools/vantrel-cfg/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{

constexpr float width = 800.0f;
constexpr float height = 480.0f;
// The plot area inside the canvas. In SVG y grows downwards, so plotBottom is the larger number
// and altitude 0 lies there.
constexpr float plotLeft = 80.0f;
constexpr float plotRight = 770.0f;
constexpr float plotTop = 110.0f;
constexpr float plotBottom = 420.0f;

constexpr const char* playerColour = "#1f6fd1";
constexpr const char* defaultsColour = "#8a8a8a";

// One decimal, whatever the locale: the picture must be the same bytes on
// every machine.
std::string Fixed(float value)
{
    // The longest float in this form has a sign, 39 digits, a point and one decimal, 42
    // characters, so the conversion fits. to_chars writes no terminating NUL, which is why the
    // string is built up to result.ptr.
    char text[48];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, result.ptr);
}

std::string Whole(float value)
{
    char text[48];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
    return std::string(text, result.ptr);
}

// Covers what element text needs. Quotes pass through unchanged, so the result is not meant for
// attribute values.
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
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string SettingsText(const GlideSettings& s)
{
    return "Forward_Speed " + NumberText(s.Forward_Speed) + ", Falling_Speed " +
           NumberText(s.Falling_Speed) + ", LiftUp_Speed " + NumberText(s.LiftUp_Speed) +
           ", LiftDown_Speed " + NumberText(s.LiftDown_Speed);
}

// A round step for about five ticks over span.
float TickStep(float span)
{
    // The span must be above 0, or the logarithm has no finite value. A span of 1000 gives raw 200
    // and power 100; factor 1 is too small and factor 2 fits, so the step is 200.
    const float raw = span / 5.0f;
    const float power = std::pow(10.0f, std::floor(std::log10(raw)));
    for (const float factor : {1.0f, 2.0f, 5.0f})
    {
        if (factor * power >= raw)
        {
            return factor * power;
        }
    }
    // Reached when raw lies above 5 times the power: a span of 3000 gives raw 600, and the step
    // becomes 1000.
    return 10.0f * power;
}

// Maps minX to 80 and maxX to 770 across, altitude 0 to 420 and maxY to 110 down. Both ranges are
// divided by, so neither may be empty.
struct Scale
{
    float minX;
    float maxX;
    float maxY;

    float X(float distance) const
    {
        return plotLeft + (distance - minX) / (maxX - minX) * (plotRight - plotLeft);
    }
    float Y(float altitude) const { return plotBottom - altitude / maxY * (plotBottom - plotTop); }
};

Scale ScaleFor(const Flight& a, const Flight& b)
{
    // Starting from a range of 0 to 1 keeps the width above zero even if neither flight moves
    // sideways. It also keeps distance 0 in the picture, since minX can only go down from there.
    Scale scale{0.0f, 1.0f, flightStartAltitude};
    for (const Flight* flight : {&a, &b})
    {
        for (const FlightPoint& point : flight->points)
        {
            scale.minX = std::min(scale.minX, point.distance);
            scale.maxX = std::max(scale.maxX, point.distance);
            scale.maxY = std::max(scale.maxY, point.altitude);
        }
    }
    // Round outwards to whole ticks.
    const float step = TickStep(scale.maxX - scale.minX);
    // Floor on the left and ceil on the right only ever widen the range, so no point falls outside
    // the plot. A range of -130 to 870 has step 200 and becomes -200 to 1000.
    scale.minX = std::floor(scale.minX / step) * step;
    scale.maxX = std::ceil(scale.maxX / step) * step;
    const float yStep = TickStep(scale.maxY);
    scale.maxY = std::ceil(scale.maxY / yStep) * yStep;
    return scale;
}

// Only the text is escaped; attributes go in as they are and must be finished SVG.
std::string Text(float x, float y, const std::string& text, const std::string& attributes = "")
{
    return "<text x=\"" + Fixed(x) + "\" y=\"" + Fixed(y) + "\"" +
           (attributes.empty() ? "" : " " + attributes) + ">" + Escaped(text) + "</text>\n";
}

std::string Line(float x1, float y1, float x2, float y2, const std::string& attributes)
{
    return "<line x1=\"" + Fixed(x1) + "\" y1=\"" + Fixed(y1) + "\" x2=\"" + Fixed(x2) +
           "\" y2=\"" + Fixed(y2) + "\" " + attributes + "/>\n";
}

std::string Axes(const Scale& scale)
{
    std::string svg = "<g id=\"axes\" font-size=\"12\" fill=\"#333\">\n";
    svg += Line(plotLeft, plotBottom, plotRight, plotBottom, "stroke=\"#333\"");
    svg += Line(plotLeft, plotTop, plotLeft, plotBottom, "stroke=\"#333\"");
    const float xStep = TickStep(scale.maxX - scale.minX);
    const auto xTicks = static_cast<int>(std::lround((scale.maxX - scale.minX) / xStep));
    for (int tick = 0; tick <= xTicks; ++tick)
    {
        // Each position is worked out from the tick number instead of by adding steps up, so
        // rounding errors do not pile up along the axis.
        const float x = scale.minX + static_cast<float>(tick) * xStep;
        svg += Line(scale.X(x), plotBottom, scale.X(x), plotBottom + 5.0f, "stroke=\"#333\"");
        svg += Text(scale.X(x), plotBottom + 19.0f, Whole(x), "text-anchor=\"middle\"");
    }
    const float yStep = TickStep(scale.maxY);
    const auto yTicks = static_cast<int>(std::lround(scale.maxY / yStep));
    for (int tick = 0; tick <= yTicks; ++tick)
    {
        const float y = static_cast<float>(tick) * yStep;
        // One line serves as both tick and grid line: it starts 5 units left of the axis and
        // crosses the whole plot. The one at altitude 0 is dark because it lies on the horizontal
        // axis.
        svg += Line(plotLeft - 5.0f, scale.Y(y), plotRight, scale.Y(y),
                    tick == 0 ? "stroke=\"#333\"" : "stroke=\"#e4e4e4\"");
        svg += Text(plotLeft - 9.0f, scale.Y(y) + 4.0f, Whole(y), "text-anchor=\"end\"");
    }
    svg += Text((plotLeft + plotRight) / 2.0f, plotBottom + 42.0f,
                "horizontal distance (game units)", "text-anchor=\"middle\"");
    // The centre of the rotation repeats the label's own position, 22 and (110 + 420) / 2 = 265,
    // so the text turns on the spot. Move one and the other has to follow.
    svg += Text(22.0f, (plotTop + plotBottom) / 2.0f, "altitude (game units)",
                "text-anchor=\"middle\" transform=\"rotate(-90 22.0 " +
                    Fixed((plotTop + plotBottom) / 2.0f) + ")\"");
    return svg + "</g>\n";
}

std::string Curve(const Flight& flight, const Scale& scale, const std::string& id,
                  const std::string& label, const char* colour, const std::string& dash)
{
    std::string svg = "<g id=\"" + id + "\">\n<polyline fill=\"none\" stroke=\"" + colour +
                      "\" stroke-width=\"2.5\"" + dash + " points=\"";
    // Every second step is plenty at this size.
    for (std::size_t i = 0; i < flight.points.size(); ++i)
    {
        // The last point is kept whatever its index, or a curve could stop short of its landing.
        // Six points give 0, 2, 4 and 5.
        if (i % 2 == 0 || i + 1 == flight.points.size())
        {
            const FlightPoint& point = flight.points[i];
            svg += (i == 0 ? "" : " ") + Fixed(scale.X(point.distance)) + "," +
                   Fixed(scale.Y(point.altitude));
        }
    }
    svg += "\"/>\n";
    // Needs at least one point; GlideFlight records the start before its first step.
    const FlightPoint& end = flight.points.back();
    // Beyond x = 770 - 120 = 650 the label is anchored at its end and set to the left of the
    // point, so that it does not run off the canvas.
    const bool nearRight = scale.X(end.distance) > plotRight - 120.0f;
    svg += Text(scale.X(end.distance) + (nearRight ? -6.0f : 6.0f), scale.Y(end.altitude) - 8.0f,
                label,
                std::string("font-size=\"13\" font-weight=\"bold\" fill=\"") + colour + "\"" +
                    (nearRight ? " text-anchor=\"end\"" : ""));
    return svg + "</g>\n";
}

// Where each phase begins on the player's curve.
std::string PhaseMarks(const Flight& flight, const Scale& scale)
{
    std::string svg = "<g id=\"phases\" font-size=\"11\" fill=\"#333\">\n";
    for (std::size_t phase = 0; phase < flightPhases.size(); ++phase)
    {
        const std::size_t start = flight.phaseStarts[phase];
        // Phases that the flight never got to have no mark. The second test keeps the index below
        // within the points.
        if (start == phaseNotReached || start >= flight.points.size())
        {
            continue;
        }
        const FlightPoint& point = flight.points[start];
        svg += "<circle cx=\"" + Fixed(scale.X(point.distance)) + "\" cy=\"" +
               Fixed(scale.Y(point.altitude)) + "\" r=\"3.5\" fill=\"" + playerColour + "\"/>\n";
        // Alternately below and above the curve, so that phases close
        // together keep their labels apart.
        svg += Text(scale.X(point.distance) + 5.0f,
                    scale.Y(point.altitude) + (phase % 2 == 0 ? 15.0f : -8.0f),
                    flightPhases[phase].name);
    }
    return svg + "</g>\n";
}

std::string Legend(const Flight& player, const Flight& defaults)
{
    std::string svg = "<g id=\"legend\" font-size=\"12\" fill=\"#333\">\n";
    // The two rows, at 52 and 74, fit between the title at 28 and the top of the plot at 110.
    svg += Line(plotLeft, 52.0f, plotLeft + 30.0f, 52.0f,
                std::string("stroke=\"") + playerColour + "\" stroke-width=\"2.5\"");
    svg += Text(plotLeft + 38.0f, 56.0f,
                "your settings: " + SettingsText(player.settings) +
                    (player.landed ? "" : " (never lands)"));
    svg += Line(plotLeft, 74.0f, plotLeft + 30.0f, 74.0f,
                std::string("stroke=\"") + defaultsColour +
                    "\" stroke-width=\"2.5\" stroke-dasharray=\"7 4\"");
    svg += Text(plotLeft + 38.0f, 78.0f, "defaults: " + SettingsText(defaults.settings));
    return svg + "</g>\n";
}

} // namespace

std::string GlidePictureSvg(const Flight& player, const Flight& defaults)
{
    // Both curves must use the same scale, or their shapes could not be compared.
    const Scale scale = ScaleFor(player, defaults);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      Fixed(width) + "\" height=\"" + Fixed(height) + "\" viewBox=\"0 0 " +
                      Fixed(width) + " " + Fixed(height) +
                      "\" font-family=\"sans-serif\">\n"
                      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += Text(plotLeft, 28.0f,
                "A glide from " + Whole(flightStartAltitude) +
                    " units up: a fall, then glide, lift-up and lift-down",
                "font-size=\"16\" font-weight=\"bold\" fill=\"#222\"");
    svg += Legend(player, defaults);
    svg += Axes(scale);
    // SVG paints later elements over earlier ones, so the defaults come first, the player's curve
    // lies on top of them and the phase marks on top of that.
    svg +=
        Curve(defaults, scale, "defaults", "defaults", defaultsColour, " stroke-dasharray=\"7 4\"");
    svg += Curve(player, scale, "player", "your settings", playerColour, "");
    svg += PhaseMarks(player, scale);
    return svg + "</svg>\n";
}
