/*
 * Checks the glide preview: what PreviewGlide works out for a fall in each of four bands, and how
 * PrintPreview writes it. The steps come in a fixed order that the tests index by number: glide,
 * lift-up, lift-down, no glide. Results are compared bit by bit with figures worked out in the
 * tests. One test also switches the global glideEnabled and sets it back at its end.
 */
#include "checker/glide/Preview.h"

#include "gameworld/StandardFall.h"
#include "glide/GlideGate.h"
#include "settings/PluginSettings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace
{

// Comparing bits is stricter than ==: it tells -0 from 0, and lets a NaN equal the same NaN.
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

void ExpectStep(const BandStep& step, Velocity velocity, Movement movement)
{
    // Adds the band's name to a failure's message, since the helper's own lines are the same for
    // each band.
    SCOPED_TRACE(step.band);
    EXPECT_EQ(Bits(step.velocity.x), Bits(velocity.x));
    EXPECT_EQ(Bits(step.velocity.y), Bits(velocity.y));
    EXPECT_EQ(Bits(step.velocity.z), Bits(velocity.z));
    EXPECT_EQ(Bits(step.movement.x), Bits(movement.x));
    EXPECT_EQ(Bits(step.movement.y), Bits(movement.y));
}

TEST(Preview, DefaultSettingsGiveTheWorkedExampleInEachBand)
{
    const GlideSettings defaults;
    const Velocity falling = standardFallVelocity;
    const Movement moving = standardFallMovement;
    const GlidePreview preview = PreviewGlide(defaults, falling, moving);
    const Movement glided{moving.x * defaults.Forward_Speed, moving.y * defaults.Forward_Speed};
    // The same float operations in the same order as the expected results need; rearranging them
    // could change the last bit.
    const float descent = falling.z / defaults.Falling_Speed;
    ExpectStep(preview.steps[0], {0.0f, 0.0f, descent}, glided);
    ExpectStep(preview.steps[1], {0.0f, 0.0f, defaults.LiftUp_Speed + descent}, glided);
    ExpectStep(preview.steps[2], {0.0f, 0.0f, descent - defaults.LiftDown_Speed}, glided);
    // Outside the bands that glide, the fall comes back exactly as given.
    ExpectStep(preview.steps[3], falling, moving);
    EXPECT_TRUE(preview.steps[0].changed);
    EXPECT_FALSE(preview.steps[3].changed);
    EXPECT_EQ(preview.steps[0].modeValue, glideSampleMode);
    EXPECT_EQ(preview.steps[1].modeValue, liftUpSampleMode);
    EXPECT_EQ(preview.steps[2].modeValue, liftDownSampleMode);
    EXPECT_EQ(preview.steps[3].modeValue, noGlideSampleMode);
}

TEST(Preview, UsesTheSettingsGivenAndLeavesThePluginsOwnAsTheyWere)
{
    // Switched off first, so that a preview turning the plug-in's own switch on would show below.
    glideEnabled.store(false);
    const GlideSettings before = glideSettings;
    // In the order forward, falling, lift-up, lift-down. The fall of -9 / 3 gives -3, then 20 - 3
    // = 17 and -3 - 4 = -7; the movement doubles.
    const GlideSettings tuned{2.0f, 3.0f, 20.0f, 4.0f};
    const GlidePreview preview = PreviewGlide(tuned, {0.0f, 0.0f, -9.0f}, {1.0f, -1.0f});
    ExpectStep(preview.steps[0], {0.0f, 0.0f, -3.0f}, {2.0f, -2.0f});
    ExpectStep(preview.steps[1], {0.0f, 0.0f, 17.0f}, {2.0f, -2.0f});
    ExpectStep(preview.steps[2], {0.0f, 0.0f, -7.0f}, {2.0f, -2.0f});
    EXPECT_FALSE(glideEnabled.load());
    EXPECT_EQ(Bits(glideSettings.Forward_Speed), Bits(before.Forward_Speed));
    EXPECT_EQ(Bits(glideSettings.Falling_Speed), Bits(before.Falling_Speed));
    // Later tests in this process share the switch. The checks above are EXPECTs, which carry on
    // after a failure, so this line is still reached.
    glideEnabled.store(true);
}

TEST(Preview, AVelocityThatIsNotDescendingChangesNothingAndSaysSo)
{
    // Up, still, negative zero and NaN: none of them is less than zero, so none is a fall. The
    // sideways speed of 3 and -2 does not count as one.
    for (const float z : {1.0f, 0.0f, -0.0f, std::nanf("")})
    {
        const GlidePreview preview = PreviewGlide(GlideSettings{}, {3.0f, -2.0f, z}, {1.0f, 0.5f});
        for (const BandStep& step : preview.steps)
        {
            EXPECT_FALSE(step.changed) << step.band << " z=" << z;
        }
        std::ostringstream out;
        PrintPreview(out, preview, "test.cfg", TerminalStyle{});
        EXPECT_NE(out.str().find("Nothing changes in any band: the body is not falling"),
                  std::string::npos)
            << out.str();
    }
}

// Settings of its own rather than the defaults, so that the table's figures
// are written out here.
TEST(Preview, PrintsEachBandWithItsResult)
{
    std::ostringstream out;
    const GlideSettings tuned{2.5f, 3.0f, 20.0f, 4.0f};
    PrintPreview(out, PreviewGlide(tuned, {3.0f, -2.0f, -9.0f}, {1.0f, 0.5f}), "Vantrel.cfg",
                 TerminalStyle{});
    const std::string text = out.str();
    for (const char* expected :
         {"Forward_Speed 2.5, Falling_Speed 3, LiftUp_Speed 20, LiftDown_Speed 4",
          "in game units: velocity (3, -2, -9) per second (z is up),\nmovement (1, 0.5)\n",
          "  glide      (0, 0, -3)       (2.5, 1.25)\n",
          "  lift-up    (0, 0, 17)       (2.5, 1.25)\n",
          "  lift-down  (0, 0, -7)       (2.5, 1.25)\n",
          "  no glide   (3, -2, -9)      (1, 0.5)  (unchanged)\n"})
    {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The note on a body that is not falling must stay out when bands do change.
    EXPECT_EQ(text.find("not falling"), std::string::npos);
    // A default TerminalStyle writes no escape sequences.
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// A step that would hand the game an infinity is one the plug-in refuses: the
// preview shows the fall as the game had it, and says that this breaks the
// glide rather than that nothing happens.
TEST(Preview, ABandWhoseStepWouldOverflowBreaksTheGlide)
{
    // -9 / 1e-37 is -9e37, which a float holds. Either lift brings it to about -3.9e38, past the
    // float limit of about 3.4e38.
    const GlideSettings lifts{
        .Falling_Speed = 1e-37f, .LiftUp_Speed = -3e38f, .LiftDown_Speed = 3e38f};
    const GlidePreview preview = PreviewGlide(lifts, {3.0f, -2.0f, -9.0f}, {1.0f, 0.5f});
    EXPECT_FALSE(preview.steps[0].refused) << "-9 / 1e-37 is finite";
    EXPECT_TRUE(preview.steps[1].refused);
    EXPECT_TRUE(preview.steps[2].refused);
    // No lift is applied in this band, so the extreme settings do not matter and it prints as
    // unchanged, not as breaking the glide.
    EXPECT_FALSE(preview.steps[3].refused);
    ExpectStep(preview.steps[2], {3.0f, -2.0f, -9.0f}, {1.0f, 0.5f});

    std::ostringstream out;
    PrintPreview(out, preview, "Vantrel.cfg", TerminalStyle{});
    const std::string text = out.str();
    // The spaces are part of the check: the movement column starts further right here than in the
    // table of the test before.
    for (const std::string& expected : std::initializer_list<std::string>{
             "  lift-up    (3, -2, -9)                       (1, 0.5)  (breaks the glide)\n",
             "  lift-down  (3, -2, -9)                       (1, 0.5)  (breaks the glide)\n",
             "  no glide   (3, -2, -9)                       (1, 0.5)  (unchanged)\n",
             "breaks the glide: the step would be too large for the game to hold; the plug-in\n"
             "then leaves the fall as the game had it, so there is no glide in that band.\n"})
    {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

} // namespace
