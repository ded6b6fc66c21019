// The real plug-in reading the settings file beside it, in a game folder whose
// name is not plain ASCII (but can be spelled in the ANSI code page, as the
// host's search needs), with the game started from another folder that holds
// a settings file of its own: the four speeds beside the DLL shape what the
// game's own method sees.
#include "standin/tests/GameFolder.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/GlideModel.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include <optional>

namespace
{
using ::testing::HasSubstr;

// Written with CRLF line ends and a note, as a user's editor on Windows would.
constexpr const char* settingsText = "// tuned for testing\r\n"
                                     "Forward_Speed 2\r\n"
                                     "Falling_Speed 3\r\n"
                                     "LiftUp_Speed 5\r\n"
                                     "LiftDown_Speed 0.5\r\n";

const PluginSession& Session()
{
    static const PluginSession session = StartPluginSession(GameBuild::Standard, settingsText);
    return session;
}

struct SettingsCase
{
    const char* name;
    float modeValue;
    std::optional<float> verticalSeen;
};

class GameFolderSettings : public ::testing::TestWithParam<SettingsCase>
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(Session().problem, "");
        ASSERT_EQ(Session().plugin->verdict, PluginVerdict::Kept) << Session().report->log;
    }
};

// The worked example with the file's speeds: the descent divided by 3.
constexpr float fileDescent = exampleVelocity.z / 3.0f;
const SettingsCase settingsCases[] = {
    {"plain_glide", glideSampleMode, fileDescent},
    {"lift_up", liftUpSampleMode, 5.0f + fileDescent},
    {"lift_down", liftDownSampleMode, fileDescent - 0.5f},
    {"outside_band", 300.0f, std::nullopt},
};

TEST_P(GameFolderSettings, ShapeTheGlide)
{
    const SettingsCase& c = GetParam();
    const PhysicsOutcome outcome = CallPhysicsOnce(c.modeValue, exampleVelocity, exampleMovement);
    if (c.verticalSeen)
    {
        EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, *c.verticalSeen}));
        EXPECT_EQ(outcome.movementSeen,
                  (GameVector2{exampleMovement.x * 2.0f, exampleMovement.y * 2.0f}));
    }
    else
    {
        EXPECT_EQ(outcome.velocitySeen, exampleVelocity);
        EXPECT_EQ(outcome.movementSeen, exampleMovement);
    }
    EXPECT_EQ(outcome.returned, outcome.ownResult);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameFolderSettings, ::testing::ValuesIn(settingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameFolderSettingsScenario, TheHostFoundThePlugInInTheGameFolderNotTheCurrentOne)
{
    ASSERT_EQ(Session().problem, "");
    // "Jeux \xC9p\xE9es" in code page 1252, as the host's ANSI calls see it.
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_THAT(Session().plugin->path, HasSubstr("\\Jeux \xC9"
                                                  "p\xE9"
                                                  "es\\Data\\SKSE\\Plugins\\"));
    EXPECT_EQ(TestProgramFolder().filename(), std::filesystem::path(u8"Jeux Épées"));
    const std::filesystem::path current = std::filesystem::current_path();
    EXPECT_NE(current, TestProgramFolder());
    EXPECT_TRUE(std::filesystem::exists(current / "Data/SKSE/Plugins/Vantrel.cfg"))
        << "the current folder has settings of its own, which must not be read";
}

TEST(GameFolderSettingsScenario, DemoFollowsTheGlideModelWithTheFilesSpeeds)
{
    ASSERT_EQ(Session().problem, "");
    SendStateCode(1);
    const std::vector<StepTrace> game = RunScenario(demoScenario, FixedAddressGame());
    const std::vector<StepTrace> model =
        RunScenario(demoScenario, ModelGame(GlideSettings{2.0f, 3.0f, 5.0f, 0.5f}));
    ExpectSameTrace(model, game);
}
} // namespace
