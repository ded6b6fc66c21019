#include "tools/vantrel-cfg/Preview.h"

#include "glide/PlainGame.h"
#include "tools/vantrel-cfg/NumberText.h"

#include <bit>
#include <cstdint>
#include <iomanip>

namespace
{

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
        text += NumberText(value);
    }
    return text + ")";
}

} // namespace

GlidePreview PreviewGlide(const GlideSettings& settings, Velocity velocity, Movement movement)
{
    using namespace GlideBand;
    const std::string glideLow = NumberText(glideLower);
    const std::string liftDownHigh = NumberText(liftDownUpper);
    const std::string liftUpLow = NumberText(liftUpLower);
    const std::string glideHigh = NumberText(glideUpper);

    // A mode value well inside each band, and one outside them all.
    struct Band
    {
        const char* name;
        std::string range;
        float modeValue;
    };
    const std::array<Band, 4> bands = {{
        {"plain glide", liftDownHigh + " <= v <= " + liftUpLow, 400.0f},
        {"lift-up", liftUpLow + " < v < " + glideHigh, 450.0f},
        {"lift-down", glideLow + " < v < " + liftDownHigh, 350.0f},
        {"no glide", "v <= " + glideLow + " or v >= " + glideHigh, 500.0f},
    }};

    GlidePreview preview{settings, velocity, movement, {}};
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        PlainGame game;
        game.modeValue = bands[i].modeValue;
        PlainGame::Objects objects{velocity, movement};
        GlidePhysicsStep(game, settings, true, &objects, &objects);
        const Velocity& v = objects.velocity;
        const Movement& m = objects.movement;
        const bool changed = !SameBits(v.x, velocity.x) || !SameBits(v.y, velocity.y) ||
                             !SameBits(v.z, velocity.z) || !SameBits(m.x, movement.x) ||
                             !SameBits(m.y, movement.y);
        preview.steps[i] = {bands[i].name, bands[i].range, bands[i].modeValue, v, m, changed};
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
        << "Before the step: velocity "
        << Vector({preview.velocity.x, preview.velocity.y, preview.velocity.z}) << ", movement "
        << Vector({preview.movement.x, preview.movement.y}) << "\n\n";

    out << std::left << "  " << std::setw(13) << "band" << std::setw(29) << "mode value v"
        << std::setw(24) << "velocity after"
        << "movement after\n";
    for (const BandStep& step : preview.steps)
    {
        const std::string mode = step.range + " (" + NumberText(step.modeValue) + ")";
        const std::string velocity = Vector({step.velocity.x, step.velocity.y, step.velocity.z});
        out << "  " << style.Paint(step.band, Colour::Bold)
            << std::string(13 - std::string_view(step.band).size(), ' ') << std::setw(29) << mode
            << std::setw(24) << velocity << Vector({step.movement.x, step.movement.y})
            << (step.changed ? "" : "  (unchanged)") << "\n";
    }

    // Zero, negative zero and NaN are no descent to the glide.
    if (!(preview.velocity.z < 0.0f))
    {
        out << "\nThe velocity is not descending (its vertical part, z = "
            << NumberText(preview.velocity.z)
            << ", is not below 0), so nothing changes in any band: the glide only acts on a "
               "fall.\n";
    }
}
