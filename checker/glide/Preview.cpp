/*
 * Runs one physics step of the glide on a given velocity and movement, in the three glide bands
 * and once outside them, and prints the outcomes as a table. PreviewGlide does the stepping and
 * stores the numbers with two flags per band; PrintPreview formats what it finds there and runs no
 * step itself. Both ways of showing the settings take their four texts from the same helper, so
 * key order and number format agree between the single line and the wrapped print.
 */
#include "checker/glide/Preview.h"

#include "checker/glide/GlideVerdict.h"
#include "checker/report/ScreenLines.h"
#include "checker/text/NumberText.h"
#include "checker/text/VisibleText.h"
#include "glide/PlainGame.h"

#include <algorithm>
#include <cstring>
#include <iomanip>

namespace
{

// Bit for bit: -0 is not 0, and a NaN is the same NaN.
template <typename T> bool SameBits(const T& a, const T& b)
{
    // Padding bytes would be compared too, so T must be a plainly copyable type without any. With
    // == instead, an untouched NaN would count as a change.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::string Text(Velocity v)
{
    return "(" + PlayerNumberText(v.x) + ", " + PlayerNumberText(v.y) + ", " +
           PlayerNumberText(v.z) + ")";
}

std::string Text(Movement m)
{
    return "(" + PlayerNumberText(m.x) + ", " + PlayerNumberText(m.y) + ")";
}

// "Forward_Speed 7" and the three others, each key with its value.
std::array<std::string, 4> SettingTexts(const GlideSettings& s)
{
    return {"Forward_Speed " + NumberText(s.Forward_Speed),
            "Falling_Speed " + NumberText(s.Falling_Speed),
            "LiftUp_Speed " + NumberText(s.LiftUp_Speed),
            "LiftDown_Speed " + NumberText(s.LiftDown_Speed)};
}

// The four settings indented, as many to a line as fit, never a key on one
// line and its value on the next.
void PrintSettings(std::ostream& out, const GlideSettings& settings)
{
    constexpr std::size_t indent = 2;
    std::string line;
    // A line goes out when the next setting would not fit. With "Forward_Speed 7" pending and
    // "Falling_Speed 2" next, 15 columns each, the test is 2 + 15 + 2 + 15 + 1 = 35 against
    // screenWidth. An empty line takes its setting whatever the width, so no blank line is
    // printed.
    for (const std::string& setting : SettingTexts(settings))
    {
        // ", " before the setting, and a comma after it should it end a line.
        if (!line.empty() && indent + Columns(line) + 2 + Columns(setting) + 1 > screenWidth)
        {
            out << std::string(indent, ' ') << line << ",\n";
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + setting;
    }
    // The loop prints a line when a further setting overflows it, so the last one is still pending
    // here.
    out << std::string(indent, ' ') << line << "\n";
}

} // namespace

std::string SettingsText(const GlideSettings& s)
{
    std::string text;
    for (const std::string& setting : SettingTexts(s))
    {
        text += (text.empty() ? "" : ", ") + setting;
    }
    return text;
}

GlidePreview PreviewGlide(const GlideSettings& settings, Velocity velocity, Movement movement)
{
    // Each glide band, and a mode value of the game's outside them all.
    const std::array<GlideBandSample, 4> bands = {
        glideBands[0], glideBands[1], glideBands[2], {"no glide", noGlideSampleMode}};

    GlidePreview preview{settings, velocity, movement, {}};
    // Each band starts from the same velocity and movement; the steps do not build on each other.
    // The glide bands must stay first in the array, because the index alone tells them from the
    // band outside the glide.
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        const PlainGame::Objects objects =
            PlainGlideStep(settings, bands[i].modeValue, velocity, movement);
        const bool changed =
            !SameBits(objects.velocity, velocity) || !SameBits(objects.movement, movement);
        // A fall with z = -9 that comes back unchanged is refused at index 0, 1 or 2, but merely
        // unchanged at index 3. A NaN z fails the comparison and is not counted as refused.
        const bool refused = i < glideBands.size() && velocity.z < 0.0f && !changed;
        preview.steps[i] = {bands[i].name,    bands[i].modeValue,
                            objects.velocity, objects.movement,
                            changed,          refused};
    }
    return preview;
}

void PrintPreview(std::ostream& out, const GlidePreview& preview, const std::string& source,
                  const TerminalStyle& style)
{
    PrintPathLine(out, "One physics step with the settings from ", source, ":",
                  "One physics step with the settings from");
    PrintSettings(out, preview.settings);
    PrintWrapped(out, "", "",
                 "Before the step, in game units: velocity " + Text(preview.velocity) +
                     " per second (z is up), movement " + Text(preview.movement),
                 "");
    out << "\n";

    constexpr std::size_t bandWidth = 11;
    // The column is as wide as its longest entry plus 3. The heading has 14 characters, so short
    // values give 17, and a value of 20 characters gives 23.
    std::size_t velocityWidth = std::string_view("velocity after").size();
    for (const BandStep& step : preview.steps)
    {
        velocityWidth = std::max(velocityWidth, Text(step.velocity).size());
    }
    velocityWidth += 3;
    out << std::left << "  " << std::setw(bandWidth) << "band" << std::setw(velocityWidth)
        << "velocity after"
        << "movement after\n";
    for (const BandStep& step : preview.steps)
    {
        // The name is padded by hand from its bare length, since setw would count any colour codes
        // as characters: "glide" gets 11 - 5 = 6 spaces. A name longer than bandWidth would wrap
        // the unsigned subtraction. The velocity's setw still pads on the right because std::left
        // stays set on the stream.
        out << "  " << style.Paint(step.band, Colour::Bold)
            << std::string(bandWidth - std::string_view(step.band).size(), ' ')
            << std::setw(velocityWidth) << Text(step.velocity) << Text(step.movement)
            << (step.refused   ? "  (breaks the glide)"
                : step.changed ? ""
                               : "  (unchanged)")
            << "\n";
    }
    if (std::any_of(preview.steps.begin(), preview.steps.end(),
                    [](const BandStep& step) { return step.refused; }))
    {
        out << "\n";
        PrintWrapped(out, "breaks the glide: ", style.Paint("breaks the glide", Colour::Red) + ": ",
                     std::string("the step would be too large for the game to hold; ") +
                         leftAsItWasConsequence + ".",
                     "");
    }

    // Zero, negative zero and NaN are no descent to the glide.
    if (!(preview.velocity.z < 0.0f))
    {
        // The condition is a negated less-than so that NaN gets here; z >= 0 would miss it.
        out << "\nNothing changes in any band: the body is not falling (z = "
            << NumberText(preview.velocity.z) << " is not below 0).\n";
    }
}
