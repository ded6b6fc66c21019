/*
 * Checks the judgement on whether settings still give a glide, and the words a player gets for it.
 * JudgeGlide yields a verdict, FirstBroken picks the first band that fails or nullptr, and the
 * reason and consequence texts are made from the same verdict. One table drives this, and each row
 * after the defaults changes a single key.
 */
#include "checker/glide/GlideVerdict.h"
#include "checker/tests/DefaultsText.h"
#include "checker/text/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

// The pointer to member picks the key to change. The others stay at their defaults, so a row's
// result comes from that one value.
GlideSettings With(float GlideSettings::*field, float value)
{
    GlideSettings settings;
    settings.*field = value;
    return settings;
}

// Each rule by the values that meet it and by the nearest values that still
// glide, with the figure a player is shown.
TEST(GlideVerdict, BreaksOnlyWhenTheStandardFallStopsBeingAGlide)
{
    // Worked for the glide band, where -9 is divided by Falling_Speed: 0.003 gives -3000 and still
    // passes, 1e-7 gives -90000000 and is too fast, and 1e-38 gives -9e38, more than a float can
    // hold. -1.5 gives 6, a climb.
    const struct
    {
        GlideSettings settings;
        // Forward_Speed counts in each glide phase, so a bad one is reported for "glide", the
        // first of them.
        const char* band; // the first band that breaks; nullptr for a glide
        std::optional<GlideBreak> broken;
        std::string reason;
    } cases[] = {
        {GlideSettings{}, nullptr, std::nullopt, ""},
        {With(&GlideSettings::Forward_Speed, 0.0f), "glide", GlideBreak::NoForwardMovement,
         "a step forward of 1 becomes 0: no forward glide is left"},
        {With(&GlideSettings::Forward_Speed, -2.0f), "glide", GlideBreak::NoForwardMovement,
         "a step forward of 1 becomes -2: the glide runs backwards"},
        {With(&GlideSettings::Forward_Speed, 0.01f), nullptr, std::nullopt, ""},
        {With(&GlideSettings::Forward_Speed, 1e38f), "glide", GlideBreak::ForwardTooFast,
         "a step forward of 1 becomes a 39-digit number: too fast"},
        {With(&GlideSettings::Forward_Speed, 5000.0f), nullptr, std::nullopt, ""},
        {With(&GlideSettings::Falling_Speed, 1e-7f), "glide", GlideBreak::VerticalTooFast,
         "in the glide a fall of -9 becomes -90000000" + DefaultsGive(DefaultGlideFall()) +
             ": too fast"},
        // Steps the plug-in refuses, since the game would get an infinity.
        {With(&GlideSettings::Falling_Speed, 1e-38f), "glide", GlideBreak::LeftAsItWas,
         "in the glide the step would be too large for the game to hold"},
        {With(&GlideSettings::Falling_Speed, 0.003f), nullptr, std::nullopt, ""},
        {With(&GlideSettings::Falling_Speed, -1.5f), "glide", GlideBreak::FallBecomesClimb,
         "in the glide a fall of -9 becomes 6" + DefaultsGive(DefaultGlideFall()) +
             ": the fall turns into a climb"},
        {With(&GlideSettings::LiftUp_Speed, 1e11f), "lift-up", GlideBreak::VerticalTooFast,
         "in lift-up a fall of -9 becomes 100000000000" + DefaultsGive(DefaultLiftUpFall()) +
             ": too fast"},
        {With(&GlideSettings::LiftDown_Speed, -1e5f), "lift-down", GlideBreak::VerticalTooFast,
         "in lift-down a fall of -9 becomes " + PlayerNumberText(DefaultGlideFall() + 1e5f) +
             DefaultsGive(DefaultLiftDownFall()) + ": too fast"},
        // A lift the other way is the player's choice, not a broken glide.
        {With(&GlideSettings::LiftUp_Speed, -10.0f), nullptr, std::nullopt, ""},
        {With(&GlideSettings::LiftDown_Speed, -20.0f), nullptr, std::nullopt, ""},
    };
    for (const auto& c : cases)
    {
        const GlideVerdict verdict = JudgeGlide(c.settings);
        const GlideBandResult* broken = verdict.FirstBroken();
        SCOPED_TRACE(c.reason);
        if (c.band == nullptr)
        {
            // The name is read only when the check fails, and then the pointer is not null.
            EXPECT_EQ(broken, nullptr) << broken->band.name;
        }
        else
        {
            ASSERT_NE(broken, nullptr);
            // Compares the characters, since the two pointers need not be equal.
            EXPECT_STREQ(broken->band.name, c.band);
            EXPECT_EQ(broken->broken, c.broken);
        }
        EXPECT_EQ(GlideBreakReason(verdict), c.reason);
        // Only a refused step has a consequence to explain; for a glide and for the other breaks
        // the text is empty.
        EXPECT_EQ(GlideBreakConsequence(verdict),
                  c.broken == GlideBreak::LeftAsItWas ? leftAsItWasConsequence : "");
    }
}

} // namespace
