#include "checker/glide/GlideVerdict.h"

#include "checker/text/NumberText.h"
#include "glide/PlainGame.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{

PlainGame::Objects StandardFallStep(const GlideSettings& settings, float modeValue)
{
    return PlainGlideStep(settings, modeValue, standardFallVelocity, standardFallMovement);
}

// How far the movement still goes the way the game asked: its part along the
// standard movement.
float ForwardPart(Movement movement)
{
    return movement.x * standardFallMovement.x + movement.y * standardFallMovement.y;
}

std::optional<GlideBreak> BreakOf(const PlainGame::Objects& step,
                                  const PlainGame::Objects& defaults, bool glideBand)
{
    const Velocity& v = step.velocity;
    const Movement& m = step.movement;
    // Every glide step the plug-in applies to a descent zeroes the
    // horizontal velocity: one that still has the standard fall's is a step
    // it refused, since the result would not have been finite.
    if (std::bit_cast<std::uint32_t>(v.x) == std::bit_cast<std::uint32_t>(standardFallVelocity.x))
    {
        return GlideBreak::LeftAsItWas;
    }
    const float forward = ForwardPart(m);
    const float defaultForward = ForwardPart(defaults.movement);
    if (!(forward > defaultForward / glideBreakFactor))
    {
        return GlideBreak::NoForwardMovement;
    }
    // Only the plain glide band: in the lift bands the lift speeds decide
    // which way the body goes, and their sign is the player's to choose.
    if (glideBand && v.z > 0.0f)
    {
        return GlideBreak::FallBecomesClimb;
    }
    if (std::fabs(v.z) > glideBreakFactor * std::fabs(defaults.velocity.z))
    {
        return GlideBreak::VerticalTooFast;
    }
    if (forward > glideBreakFactor * defaultForward)
    {
        return GlideBreak::ForwardTooFast;
    }
    return std::nullopt;
}

} // namespace

const GlideBandResult* GlideVerdict::FirstBroken() const
{
    const auto broken =
        std::find_if(bands.begin(), bands.end(),
                     [](const GlideBandResult& band) { return band.broken.has_value(); });
    return broken == bands.end() ? nullptr : &*broken;
}

GlideVerdict JudgeGlide(const GlideSettings& settings)
{
    GlideVerdict verdict;
    for (std::size_t i = 0; i < glideBands.size(); ++i)
    {
        const GlideBandSample& band = glideBands[i];
        const PlainGame::Objects step = StandardFallStep(settings, band.modeValue);
        const PlainGame::Objects defaults = StandardFallStep(GlideSettings{}, band.modeValue);
        verdict.bands[i] = {band, step.velocity, step.movement, defaults.velocity.z,
                            BreakOf(step, defaults, i == 0)};
    }
    return verdict;
}

std::string GlideBreakReason(const GlideVerdict& verdict)
{
    const GlideBandResult* broken = verdict.FirstBroken();
    if (broken == nullptr)
    {
        return "";
    }
    // "in the glide", "in lift-up"
    const std::string in =
        std::string(broken == verdict.bands.data() ? "in the " : "in ") + broken->band.name + " ";
    const std::string fall = "a fall of " + PlayerNumberText(standardFallVelocity.z) + " becomes " +
                             PlayerNumberText(broken->velocity.z);
    const std::string defaults =
        " (the defaults give " + PlayerNumberText(broken->defaultVertical) + ")";
    // The settings scale both parts of a step alike: its first part stands for
    // the step, and the band does not matter.
    const std::string moves = "a step forward of " + PlayerNumberText(standardFallMovement.x) +
                              " becomes " + PlayerNumberText(broken->movement.x);
    switch (*broken->broken)
    {
    case GlideBreak::LeftAsItWas:
        return in + "the step would be too large for the game to hold";
    case GlideBreak::NoForwardMovement:
        return moves + (broken->movement.x < 0.0f ? ": the glide runs backwards"
                                                  : ": no forward glide is left");
    case GlideBreak::FallBecomesClimb:
        return in + fall + defaults + ": the fall turns into a climb";
    case GlideBreak::VerticalTooFast:
        return in + fall + defaults + ": too fast";
    case GlideBreak::ForwardTooFast:
        return moves + ": too fast";
    }
    return "";
}

std::string GlideBreakConsequence(const GlideVerdict& verdict)
{
    const GlideBandResult* broken = verdict.FirstBroken();
    return broken != nullptr && broken->broken == GlideBreak::LeftAsItWas ? leftAsItWasConsequence
                                                                          : "";
}

std::string GlideBreakLines(const GlideVerdict& verdict)
{
    const std::string consequence = GlideBreakConsequence(verdict);
    return GlideBreakReason(verdict) + (consequence.empty() ? "" : "\n" + consequence);
}
