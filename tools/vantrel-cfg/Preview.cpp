/*
 * Tries a single glide physics step in every glide band, and once more with a mode value outside
 * them, then prints the results as a table. PreviewGlide starts each run from the same velocity
 * and movement with a fresh PlainGame, so no run sees what another did. PrintPreview works only
 * from the finished GlidePreview and runs no physics of its own.
 */
#include "tools/vantrel-cfg/Preview.h"

#include "glide/PlainGame.h"
#include "tools/vantrel-cfg/GlideVerdict.h"
#include "tools/vantrel-cfg/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iomanip>

namespace
{

// Compares bit patterns, not values: 0.0f and -0.0f count as different, and a NaN that the step
// left alone counts as the same. With == both answers would be the other way round.
bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::string Vector(std::initializer_list<float> values)
{
    std::string text = "(";
    for (const float value : values)
    {
        if (text.size() > 1)
        {
            text += ", ";
        }
        text += PlayerNumberText(value);
    }
    return text + ")";
}

} // namespace

GlidePreview PreviewGlide(const GlideSettings& settings, Velocity velocity, Movement movement)
{
    // Each glide band, and a mode value of the game's outside them all.
    std::array<GlideBandName, 4> bands{};
    // The bands copied here must leave the last slot free, since the next line overwrites it with
    // the mode value outside them.
    std::copy(glideBands.begin(), glideBands.end(), bands.begin());
    bands.back() = {"no glide", 500.0f};

    GlidePreview preview{settings, velocity, movement, {}};
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        PlainGame game;
        game.modeValue = bands[i].modeValue;
        PlainGame::Objects objects{velocity, movement};
        // The step works in place on objects, passed for both pointers, so the results are read
        // back from it and compared with the untouched arguments.
        GlidePhysicsStep(game, settings, true, &objects, &objects);
        const Velocity& v = objects.velocity;
        const Movement& m = objects.movement;
        const bool changed = !SameBits(v.x, velocity.x) || !SameBits(v.y, velocity.y) ||
                             !SameBits(v.z, velocity.z) || !SameBits(m.x, movement.x) ||
                             !SameBits(m.y, movement.y);
        preview.steps[i] = {bands[i].name, bands[i].modeValue, v, m, changed};
    }
    return preview;
}

void PrintPreview(std::ostream& out, const GlidePreview& preview, const std::string& source,
                  const TerminalStyle& style)
{
    const GlideSettings& s = preview.settings;
    out << "One physics step with the settings from " << source << ":\n"
        << "  Forward_Speed " << NumberText(s.Forward_Speed) << ", Falling_Speed "
        << NumberText(s.Falling_Speed) << ", LiftUp_Speed " << NumberText(s.LiftUp_Speed)
        << ", LiftDown_Speed " << NumberText(s.LiftDown_Speed) << "\n"
        << "Before the step, in game units: velocity "
        << Vector({preview.velocity.x, preview.velocity.y, preview.velocity.z})
        << " per second (z is up), movement " << Vector({preview.movement.x, preview.movement.y})
        << "\n\n";

    constexpr std::size_t bandWidth = 11;
    std::size_t velocityWidth = std::string_view("velocity after").size();
    for (const BandStep& step : preview.steps)
    {
        // Measured before any row is printed, as the longest vector sets the column. "(0, 0,
        // -500)" is as long as the heading, 12 characters, so the column becomes 15 with the gap
        // added below.
        velocityWidth = std::max(
            velocityWidth, Vector({step.velocity.x, step.velocity.y, step.velocity.z}).size());
    }
    velocityWidth += 3;
    out << std::left << "  " << std::setw(bandWidth) << "band" << std::setw(velocityWidth)
        << "velocity after"
        << "movement after\n";
    for (const BandStep& step : preview.steps)
    {
        // The band is padded by hand because setw would count any colour codes in the painted
        // text. A name may have at most bandWidth characters, or the unsigned subtraction wraps
        // round; "no glide" gets 3 spaces.
        out << "  " << style.Paint(step.band, Colour::Bold)
            << std::string(bandWidth - std::string_view(step.band).size(), ' ')
            << std::setw(velocityWidth)
            << Vector({step.velocity.x, step.velocity.y, step.velocity.z})
            << Vector({step.movement.x, step.movement.y}) << (step.changed ? "" : "  (unchanged)")
            << "\n";
    }

    // Zero, negative zero and NaN are no descent to the glide.
    if (!(preview.velocity.z < 0.0f))
    {
        out << "\nNothing changes in any band: the body is not falling (z = "
            << NumberText(preview.velocity.z) << " is not below 0).\n";
    }
}
